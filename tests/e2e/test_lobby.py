"""The lobby as a player sees it: the turning operative's backdrop, the title, the LODS counter, the four
buttons and what clicking them does, and the close button."""

import unittest

from harness import GameSession
from testkit.images import near
from testkit.layout import BACKDROP, BLACK, BLUE, BUTTON_FILL, CLOSE_RED, DEPLOY_FILL_POINT, DEPLOY_GREEN, GOLD, \
    GUN_LABEL, MAP_LABEL, ON_BACKDROP, ON_GUN, ON_MAP, OUTFIT_FILL, WHITE, WIDTH, close_button_point


class Lobby(unittest.TestCase):
    def test_shows_backdrop_title_counter_and_buttons_in_their_colours_and_places(self):
        with GameSession() as game:
            image = game.wait_for_pixel(*ON_BACKDROP, BACKDROP)
            fills = {"map": ((380, 90), BUTTON_FILL), "gun": ((380, 143), BUTTON_FILL),
                     "outfit": ((380, 196), OUTFIT_FILL), "deploy": (DEPLOY_FILL_POINT, DEPLOY_GREEN),
                     "close button": (close_button_point(WIDTH), CLOSE_RED)}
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
        with GameSession() as game:
            first = game.wait_for_pixel(380, 90, BUTTON_FILL)
            game.click(*ON_MAP)
            after_map = game.wait_for(lambda img: img.region(MAP_LABEL) != first.region(MAP_LABEL),
                                      message="the map label to change")
            self.assertEqual(after_map.region(GUN_LABEL), first.region(GUN_LABEL))
            self.assertGreater(after_map.count(WHITE, MAP_LABEL, tolerance=8), 40)

            game.click(*ON_GUN)
            after_gun = game.wait_for(lambda img: img.region(GUN_LABEL) != first.region(GUN_LABEL),
                                      message="the gun label to change")
            self.assertGreater(after_gun.count(BLUE, GUN_LABEL, tolerance=8), 40)

            # Each click seen to change the label before the next one, so that a click a slow frame lost is
            # pressed again instead of leaving the maps one short.
            shown = after_gun
            for _ in range(4):
                label = shown.region(MAP_LABEL)
                shown = game.until_shown(lambda: game.click(*ON_MAP), lambda img: img.region(MAP_LABEL) != label,
                                         "the next map's label")
            self.assertEqual(shown.region(MAP_LABEL), first.region(MAP_LABEL),
                             "the first map's label back after five clicks")

    def test_close_button_ends_the_program_with_status_0(self):
        with GameSession() as game:
            game.wait_for_pixel(*close_button_point(WIDTH), CLOSE_RED)
            game.click_that_may_quit(*close_button_point(WIDTH))
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
