"""The match HUD in a real window: crosshair, status line, clock and gun name where they belong, following a
resized window; and the close button, which a captured cursor cannot click but a free one can."""

import unittest

from harness import GameSession
from testkit.images import near
from testkit.layout import BLUE, CLOSE_RED, DEPLOY_FILL_POINT, DEPLOY_GREEN, GOLD, HEIGHT, IN_STUDIO_PANEL, ON_DEPLOY, \
    STATUS_LINE, STUDIO_PANEL, WHITE, WIDTH, close_button_point
from testkit.timing import LOADED_HOLD_SECONDS

# Below the HUD's text and above the gun: the band of the view that turning sweeps over.
VIEW_BAND = (0, 80, WIDTH, 500)
STEP_PIXELS = 3  # under the X server's threshold of pointer acceleration (4 pixels a motion)


def walk_hidden_cursor(game, dx, dy):
    """Moves the captured, hidden cursor by exactly (dx, dy) pixels: in steps of at most STEP_PIXELS, all sent
    at once, since the X server doubles any larger motion (its pointer acceleration) and the cursor would land
    far from where it was sent."""
    steps = max(abs(dx), abs(dy)) // STEP_PIXELS + 1
    commands = []
    for i in range(steps):
        commands += ["mousemove_relative", "--", dx * (i + 1) // steps - dx * i // steps,
                     dy * (i + 1) // steps - dy * i // steps]
    game.xdotool(*commands)


def share_changed(before, after, box):
    """The share of `box`'s pixels that differ between two screenshots."""
    _, _, w, h = box
    return before.changed_pixels(after, box) / (w * h)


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
            before = deploy(game)
            # The captured cursor starts at the centre and only relative motion moves it: steer it onto the
            # button, as turning the view does, and fire there. The match goes on.
            button = close_button_point(WIDTH)
            walk_hidden_cursor(game, button[0] - WIDTH // 2, button[1] - HEIGHT // 2)
            # The motion reached the game: the view turned far (most of it changed).
            turned = game.wait_for(lambda image: share_changed(before, image, VIEW_BAND) > 0.5,
                                   message="the view turned by the motion onto the close button")
            self.assertTrue(near(turned.pixel(*button), CLOSE_RED), "the close button, under the hidden cursor")
            game.click_that_may_quit()
            game.see_the_input_read()
            self.assertTrue(game.running(), "a shot fired over the close button ended the game")
            # O frees the cursor for the studio; now the button ends the program.
            game.key("o", hold=LOADED_HOLD_SECONDS)
            game.wait_for_pixel(*IN_STUDIO_PANEL, STUDIO_PANEL, tolerance=12)
            self.assertEqual(game.press_until_exit(*button), 0)


if __name__ == "__main__":
    unittest.main()
