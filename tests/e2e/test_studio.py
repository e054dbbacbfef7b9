"""The outfit studio over the lobby: opened with O or the outfit button, closed with O or DONE, and fixed in
place when the window is resized while the LODS counter and the close button follow the right edge."""

import unittest

from harness import GameSession
from testkit.images import near
from testkit.layout import BACKDROP, CLOSE_RED, DEPLOY_GREEN, GOLD, IN_STUDIO_PANEL, ON_DONE, ON_OUTFIT, \
    ON_STUDIO_BODY, STUDIO_BODY_ROW, STUDIO_PANEL, STUDIO_ROW, close_button_point


def panel_shown(image):
    return near(image.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL) and near(image.pixel(800, 150), STUDIO_ROW) and \
        near(image.pixel(450, 410), DEPLOY_GREEN)


def panel_gone(image):
    return near(image.pixel(*IN_STUDIO_PANEL), BACKDROP)


class Studio(unittest.TestCase):
    def test_o_and_the_outfit_button_open_it_and_o_and_done_close_it(self):
        with GameSession() as game:
            game.wait_for(panel_gone, message="the lobby without the studio")
            # The pointer rests where the studio's first row will be: O leaves it there (the game does not
            # move it to the window's middle, onto the backpack's row), and a click with no move takes the row's
            # next choice.
            game.move_mouse(*ON_STUDIO_BODY)
            game.key("o")
            image = game.wait_for(panel_shown, message="O to open the studio")
            self.assertGreater(image.count(GOLD, (440, 102, 300, 22), tolerance=8), 40, "the studio's title")
            game.click()
            game.wait_for(lambda after: after.region(STUDIO_BODY_ROW) != image.region(STUDIO_BODY_ROW),
                          message="one click, with no move, on the studio's first row")
            game.key("o")
            game.wait_for(panel_gone, message="O to close the studio")

            game.click(*ON_OUTFIT)
            game.wait_for(panel_shown, message="the outfit button to open the studio")
            game.click(*ON_DONE)
            game.wait_for(panel_gone, message="DONE to close the studio")
            self.assertTrue(game.running())

    def test_panel_keeps_its_place_while_counter_and_close_button_follow_the_right_edge(self):
        with GameSession() as game:
            game.key("o")
            game.wait_for(panel_shown, message="the studio")
            for width, height in ((1600, 900), (1000, 640)):
                game.resize(width, height)
                image = game.wait_for(lambda img: (img.width, img.height) == (width, height),
                                      message="the resized window")
                image = game.wait_for(lambda img: near(img.pixel(*close_button_point(width)), CLOSE_RED),
                                      message="the moved close button")
                self.assertTrue(panel_shown(image), "the panel at %dx%d" % (width, height))
                self.assertTrue(near(image.pixel(415, 90), BACKDROP), "nothing left of the panel")
                self.assertGreater(image.count(GOLD, (width - 220, 26, 160, 22), tolerance=8), 40,
                                   "the LODS counter 220 pixels in from the right edge")
                self.assertEqual(image.count(GOLD, (width - 240, 26, 18, 22), tolerance=8), 0,
                                 "nothing of the counter further left")


if __name__ == "__main__":
    unittest.main()
