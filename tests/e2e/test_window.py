"""The window: its title and size, a close request, and a clean failure without a display."""

import os
import subprocess
import unittest

from harness import WINDOW_TITLE, GameSession, game_binary


class Window(unittest.TestCase):
    def test_opens_titled_at_1280_by_720_and_a_close_request_ends_with_status_0(self):
        with GameSession() as game:
            self.assertEqual(game.title(), WINDOW_TITLE)
            self.assertEqual(game.geometry(), (1280, 720))
            game.key("Escape")  # no exit key: Esc never closes the window
            self.assertTrue(game.running())
            game.close_request()
            self.assertEqual(game.wait_exit(), 0)

    def test_without_a_display_it_says_why_in_one_line_and_fails(self):
        env = dict(os.environ, DISPLAY=":4095")  # no server listens there
        result = subprocess.run([game_binary()], env=env, capture_output=True, text=True, timeout=30)
        self.assertGreater(result.returncode, 0, "a failure must not be reported as success, nor be a crash")
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("could not open the game window", lines[0])
        self.assertIn("DISPLAY", lines[0])


if __name__ == "__main__":
    unittest.main()
