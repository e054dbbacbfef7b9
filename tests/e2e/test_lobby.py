"""The lobby as a player sees it: the turning operative's backdrop, the title, the LODS counter, the four
buttons and what clicking them does, and the close button."""

import unittest

from harness import GameSession, near

BACKDROP = (10, 14, 22)
BLUE = (102, 191, 255)
GOLD = (255, 203, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
CLOSE_RED = (230, 41, 55)

# Label areas (x, y, w, h) inside the buttons, and a point inside each button.
MAP_LABEL = (46, 97, 340, 17)
GUN_LABEL = (46, 150, 340, 17)
ON_MAP = (200, 106)
ON_GUN = (200, 159)


class Lobby(unittest.TestCase):
    def test_shows_backdrop_title_counter_and_buttons_in_their_colours_and_places(self):
        with GameSession(sound=False) as game:
            image = game.wait_for_pixel(1000, 600, BACKDROP)
            fills = {"map": ((380, 90), (22, 30, 46)), "gun": ((380, 143), (22, 30, 46)),
                     "outfit": ((380, 196), (28, 36, 54)), "deploy": ((40, 260), (0, 228, 48)),
                     "close button": ((1239, 15), CLOSE_RED)}
            for name, ((x, y), color) in fills.items():
                self.assertTrue(near(image.pixel(x, y), color), "%s fill at (%d, %d): %s" % (
                    name, x, y, image.pixel(x, y)))
            texts = {"title": (BLUE, (32, 24, 520, 30)), "LODS counter": (GOLD, (1060, 26, 160, 22)),
                     "map label": (WHITE, MAP_LABEL), "gun label": (BLUE, GUN_LABEL),
                     "outfit label": (GOLD, (46, 203, 300, 17)), "deploy label": (BLACK, (88, 272, 260, 20)),
                     "close label": (WHITE, (1246, 18, 14, 20))}
            for name, (color, box) in texts.items():
                self.assertGreater(image.count(color, box, tolerance=8), 40, name)
            # Nothing of the title or the counter spills below their line.
            self.assertEqual(image.count(BLUE, (32, 60, 520, 20), tolerance=8), 0)

    def test_map_and_gun_clicks_change_their_labels_and_five_map_clicks_come_back(self):
        with GameSession(sound=False) as game:
            first = game.wait_for_pixel(380, 90, (22, 30, 46))
            game.click(*ON_MAP)
            after_map = game.wait_for(lambda img: img.region(MAP_LABEL) != first.region(MAP_LABEL),
                                      message="the map label to change")
            self.assertEqual(after_map.region(GUN_LABEL), first.region(GUN_LABEL))
            self.assertGreater(after_map.count(WHITE, MAP_LABEL, tolerance=8), 40)

            game.click(*ON_GUN)
            after_gun = game.wait_for(lambda img: img.region(GUN_LABEL) != first.region(GUN_LABEL),
                                      message="the gun label to change")
            self.assertGreater(after_gun.count(BLUE, GUN_LABEL, tolerance=8), 40)

            for _ in range(4):
                game.click(*ON_MAP)
            game.wait_for(lambda img: img.region(MAP_LABEL) == first.region(MAP_LABEL),
                          message="the first map's label to come back after five clicks")

    def test_close_button_ends_the_program_with_status_0(self):
        with GameSession(sound=False) as game:
            game.wait_for_pixel(1239, 15, CLOSE_RED)
            game.click_that_may_quit(1250, 28)
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
