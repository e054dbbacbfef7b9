"""A resize storm: a hundred window sizes between 320 x 240 and 1920 x 1080 and twenty Shift+F toggles in a
match; the game keeps running and the HUD still follows the window's size.

The player sprints away from the bots all through the storm (W and Left Shift held, full screen on Right
Shift+F), so the match outlives it and the screenshot after it is of the same match."""

import random
import time
import unittest

from harness import GameSession
from testkit.layout import BLUE, CLOSE_RED, GOLD, ON_DEPLOY, in_lobby
from testkit.timing import LOADED_HOLD_SECONDS

SCREEN = (1920, 1080)  # the Xvfb screen: the window's size in full screen (see test_robustness)
FINAL_SIZE = (1001, 601)  # odd, so that halving rounds down
ROUNDS = 10
RESIZES_PER_ROUND = 10


class ResizeStorm(unittest.TestCase):
    def storm(self, game, rng):
        """Ten rounds of ten quick resizes, each round ending with full screen switched on and off again."""
        for round_number in range(ROUNDS):
            for _ in range(RESIZES_PER_ROUND):
                game.xdotool("windowsize", game.window, rng.randint(320, 1920), rng.randint(240, 1080))
                time.sleep(rng.uniform(0.0, 0.05))
            windowed = game.geometry()
            game.wait_frames(5)  # a frame at a new size is slow in software: let the storm settle
            game.key("Shift_R+f", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(SCREEN), SCREEN,
                             "round %d: into full screen" % round_number)
            game.key("Shift_R+f", hold=LOADED_HOLD_SECONDS)
            self.assertEqual(game.wait_for_geometry(windowed), windowed, "round %d: back" % round_number)
            self.assertTrue(game.running(), "round %d" % round_number)

    def test_after_the_storm_the_hud_follows_the_window_size(self):
        with GameSession() as game:
            game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS)
            game.wait_for(lambda image: not in_lobby(image), message="the match")
            with game.holding_key("Shift_L"), game.holding_key("w"):
                self.storm(game, random.Random(6))
                game.resize(*FINAL_SIZE)
                self.assertEqual(game.geometry(), FINAL_SIZE)
                image = game.screenshot()
            self.assertFalse(in_lobby(image), "the match outlived the storm")
            w, h = FINAL_SIZE
            crosshair = image.bounds(BLUE, (w // 2 - 10, h // 2 - 10, 20, 20))
            self.assertIsNotNone(crosshair)
            cx0, cy0, cx1, cy1 = crosshair
            self.assertLessEqual(abs((cx0 + cx1) / 2 - w // 2), 1, "crosshair centred across")
            self.assertLessEqual(abs((cy0 + cy1) / 2 - h // 2), 1, "crosshair centred down")
            self.assertEqual(image.bounds(CLOSE_RED, (w - 100, 0, 100, 60)), (w - 44, 12, w - 13, 43),
                             "the close button, 32 px square, 44 px in from the right")
            clock = image.bounds(GOLD, (w // 2 - 120, 10, 300, 40))
            self.assertIsNotNone(clock)
            self.assertEqual(clock[0], w // 2 - 70, "the clock's left edge")
            self.assertTrue(game.running())


if __name__ == "__main__":
    unittest.main()
