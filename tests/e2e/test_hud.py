"""The match HUD in a real window: crosshair, status line, clock and gun name where they belong, following a
resized window; and the close button, which a captured cursor cannot click but a free one can."""

import unittest

from harness import GameSession
from testkit.images import near
from testkit.layout import BLUE, CLOSE_RED, DEPLOY_FILL_POINT, DEPLOY_GREEN, GOLD, HEIGHT, IN_STUDIO_PANEL, ON_DEPLOY, \
    STATUS_LINE, STUDIO_PANEL, WHITE, WIDTH, close_button_point


def deploy(game):
    game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
    game.click(*ON_DEPLOY)
    return game.wait_for(lambda img: img.count(WHITE, STATUS_LINE, tolerance=8) > 100,
                         message="the match HUD")


class MatchHud(unittest.TestCase):
    def test_hud_elements_stand_where_they_belong_and_follow_a_resized_window(self):
        with GameSession() as game:
            deploy(game)
            for width, height in ((WIDTH, HEIGHT), (1000, 600)):
                if (width, height) != (WIDTH, HEIGHT):
                    game.resize(width, height)
                image = game.wait_for(lambda img: (img.width, img.height) == (width, height)
                                      and near(img.pixel(width // 2, height // 2), BLUE),
                                      message="the crosshair at the centre of %dx%d" % (width, height))
                boxes = {"status line": (WHITE, STATUS_LINE),
                         "clock": (GOLD, (width // 2 - 70, 20, 140, 24)),
                         "gun name": (BLUE, (20, height - 40, 260, 20))}
                for name, (color, box) in boxes.items():
                    self.assertGreater(image.count(color, box, tolerance=8), 100, name)
                self.assertTrue(near(image.pixel(*close_button_point(width)), CLOSE_RED), "the close button")
                self.assertEqual(image.count(GOLD, (width // 2 - 90, 20, 18, 24), tolerance=8), 0,
                                 "nothing of the clock left of its place")

    def test_a_click_on_the_close_button_counts_only_once_the_cursor_is_free(self):
        with GameSession() as game:
            deploy(game)
            # The captured cursor starts at the centre and only relative motion moves it: steer it onto the
            # button, as turning the view does, and fire there. The match goes on.
            close_x, close_y = close_button_point(WIDTH)
            game.xdotool("mousemove_relative", "--", close_x - WIDTH // 2, close_y - HEIGHT // 2)
            game.wait_frames(3)
            game.click_that_may_quit()
            game.wait_frames(5)
            self.assertTrue(game.running(), "a shot fired over the close button ended the game")
            # O frees the cursor for the studio; now the button ends the program.
            game.key("o")
            game.wait_for_pixel(*IN_STUDIO_PANEL, STUDIO_PANEL, tolerance=12)
            game.click_that_may_quit(*close_button_point(WIDTH))
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
