"""Frames paced to the display: the game puts no more frames on its window than the display shows, in the lobby
and in a match, even with the window made small; with --uncapped-frames the same count sees far more.

Xvfb gives no vertical sync and reports no refresh rate (its one mode says 0 Hz): the game takes 60 a second and
waits for it itself. The frames are counted from the X server's DAMAGE reports on the game's window."""

import subprocess
import time
import unittest

from harness import GameSession, game_binary
from testkit.layout import BLUE, DEPLOY_FILL_POINT, DEPLOY_GREEN, HEIGHT, ON_DEPLOY, WIDTH
from testkit.timing import LOADED_HOLD_SECONDS
from testkit.x11 import count_frames

SMALL = (320, 180)  # a window small enough for software rendering to draw hundreds of frames a second
DISPLAY_HZ = 60  # what the game paces to where the display reports no rate
PACED_MOST = DISPLAY_HZ * 1.1  # frames a second, with a margin for a count's ends
SEEN_LEAST = 10  # frames a second: the count sees the frames at all, even on a loaded machine
UNCAPPED_LEAST = DISPLAY_HZ * 1.5  # frames a second: clearly more than the display shows
SETTLE_SECONDS = 1.0  # after a resize: the frames at the new size have been judged
COUNT_SECONDS = 3.0


def crosshair_shown(image):
    """The match's blue crosshair at the middle of the small window: the match is still on."""
    w, h = SMALL
    return image.count(BLUE, (w // 2 - 10, h // 2 - 10, 20, 20), tolerance=8) > 0


def session(*options):
    """The game run with `options`, in its own X server."""
    binary = game_binary()
    return GameSession(binary=binary, command=[binary, *options])


def small_window_rate(game):
    """Frames a second the game puts on its window made small."""
    game.resize(*SMALL)
    time.sleep(SETTLE_SECONDS)
    return count_frames(game.x.display, game.window, COUNT_SECONDS) / COUNT_SECONDS


def deploy(game):
    """Deploys at the window's first size: DEPLOY lies outside the small window."""
    game.resize(WIDTH, HEIGHT)
    game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
    game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS)
    game.wait_for_pixel(WIDTH // 2, HEIGHT // 2, BLUE, tolerance=8)


class Pacing(unittest.TestCase):
    def test_the_lobby_and_a_match_show_no_more_frames_than_the_display_even_in_a_small_window(self):
        with session() as game:
            lobby = small_window_rate(game)
            deploy(game)
            # Sprinting away from the bots, so that the match outlives the count.
            with game.holding_key("Shift_L"), game.holding_key("w"):
                match = small_window_rate(game)
                self.assertTrue(crosshair_shown(game.screenshot()), "the match went on through the count")
        for where, rate in (("the lobby", lobby), ("a match", match)):
            self.assertGreaterEqual(rate, SEEN_LEAST, "%s: frames seen at all (%.1f a second)" % (where, rate))
            self.assertLessEqual(rate, PACED_MOST, "%s: %.1f frames a second" % (where, rate))

    def test_uncapped_frames_show_far_more_than_the_display_at_that_size(self):
        # The lobby's: a match under the sanitizers on a loaded machine may draw fewer than the display shows.
        with session("--uncapped-frames") as game:
            rate = small_window_rate(game)
        self.assertGreater(rate, UNCAPPED_LEAST, "the lobby: %.1f frames a second" % rate)

    def test_any_other_argument_is_answered_by_one_usage_line_and_status_2(self):
        for args in (["--uncapped"], ["--uncapped-frames", "extra"], ["-h"]):
            result = subprocess.run([game_binary(), *args], capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 2, args)
            self.assertEqual(result.stderr, "usage: vorn_royale [--uncapped-frames]\n", args)
            self.assertEqual(result.stdout, "", args)


if __name__ == "__main__":
    unittest.main()
