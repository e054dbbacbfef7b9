"""Robustness of the real game: no sound device at all, and an Esc that must not undo full screen after the
first deploy.

Under Xvfb there is no window manager and a single screen mode (1920 x 1080). raylib's full screen takes the
monitor's current mode: the window moves to (0, 0) and grows to 1920 x 1080, and the game draws for that size;
leaving it puts back the window's earlier place and size. That geometry is what these tests observe.
"""

import unittest

from harness import GameSession
from policy import cannot_run
from testkit.layout import BLUE, CLOSE_RED, GOLD, HEIGHT, ON_DEPLOY, WIDTH, close_button_point, in_lobby
from testkit.timing import LOADED_HOLD_SECONDS

SCREEN = (1920, 1080)  # the Xvfb screen, and so the full-screen window
START_SIZE = (WIDTH, HEIGHT)
PLAYER_BOX = (400, 300, 480, 420)  # x, y, w, h around the player's operative in a 1280 x 720 match


class Robustness(unittest.TestCase):
    def test_without_a_sound_server_it_deploys_fires_and_closes_with_status_0(self):
        with GameSession(sound=False) as game:
            game.wait_for(in_lobby, message="the lobby")
            game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS)
            game.wait_for_pixel(WIDTH // 2, HEIGHT // 2, BLUE)  # the match's crosshair
            with game.holding_mouse():
                # The muzzle flash shows at the player's gun while shots are fired.
                game.wait_for(lambda image: image.count(GOLD, PLAYER_BOX, tolerance=8) > 0,
                              message="the muzzle flash")
            self.assertTrue(game.running())
            game.close_request()
            self.assertEqual(game.wait_exit(), 0, game.stderr())
            with open(game.stdout_path, errors="replace") as out:
                if "AUDIO: Failed to initialize playback device" not in out.read():
                    cannot_run("a sound device answered without a sound server, so nothing was shown",
                               "run it where only PulseAudio gives sound (no ALSA device of the machine's own)")

    def test_esc_leaves_full_screen_before_the_first_deploy_and_never_after_it(self):
        with GameSession() as game:
            game.key("shift+f", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(SCREEN), SCREEN)
            # Drawn for the whole screen: the close button in the screen's top right corner, where the player
            # looks for it.
            game.wait_for_pixel(*close_button_point(SCREEN[0]), CLOSE_RED)
            game.key("Escape", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(START_SIZE), START_SIZE,
                             "Esc leaves full screen in the lobby")

            game.key("shift+f", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(SCREEN), SCREEN)
            game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS)
            game.wait_for(lambda image: not in_lobby(image), message="the match")
            game.key("Escape", hold=LOADED_HOLD_SECONDS)
            game.see_the_input_read()
            self.assertEqual(game.geometry(), SCREEN, "Esc in a match")

            # The bots end the match within seconds; back in the lobby Esc is still ignored.
            game.wait_for(in_lobby, timeout=90, message="the lobby after the match")
            game.key("Escape", hold=LOADED_HOLD_SECONDS)
            game.see_the_input_read()
            self.assertEqual(game.geometry(), SCREEN, "Esc in the lobby after a match")

            game.key("shift+f", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(START_SIZE), START_SIZE, "Shift+F still leaves it")
            self.assertTrue(game.running())


if __name__ == "__main__":
    unittest.main()
