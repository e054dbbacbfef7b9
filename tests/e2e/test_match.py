"""A match in the real window: deploying onto the chosen map, Esc, a block, the gunshots heard, and the studio
over a running match. The HUD and the close button's captured-cursor rule are checked in test_hud."""

import time
import unittest

from harness import GameSession
from spectrum import rms
from testkit.images import near
from testkit.layout import BLOCK_BROWN, BLUE, DEPLOY_FILL_POINT, DEPLOY_GREEN, HEIGHT, ON_DEPLOY, ON_DONE, ON_MAP, \
    STATUS_LINE, VERDANT_SKY, WIDTH, studio_shown

SCREEN = (1920, 1080)  # the Xvfb screen, which a full-screen window fills


def deploy(game):
    """Picks the second map, whose sky stands out from the lobby's backdrop, and deploys."""
    game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
    game.click(*ON_MAP)
    game.click(*ON_DEPLOY)
    return game.wait_for_pixel(WIDTH // 2, HEIGHT // 2, BLUE, tolerance=8)


def sky_shown(image):
    """The map's background fills a band above the pillars."""
    band = (0, 60, image.width, 40)
    return image.count(VERDANT_SKY, band) > band[2] * band[3] // 2


class Match(unittest.TestCase):
    def test_deploy_shows_the_chosen_maps_sky_and_the_crosshair_and_esc_then_does_nothing(self):
        with GameSession() as game:
            image = deploy(game)
            self.assertTrue(sky_shown(image), "the selected map's sky")
            self.assertTrue(near(image.pixel(WIDTH // 2, HEIGHT // 2), BLUE, 8), "the crosshair")

            # After the first deploy Esc no longer leaves full screen, and it never closes the window.
            game.key("shift+f")
            full_screen = game.wait_for_geometry(SCREEN)
            self.assertEqual(full_screen, SCREEN, "Shift+F grows the window to the screen")
            game.key("Escape")
            game.see_the_input_read()
            self.assertTrue(game.running())
            self.assertEqual(game.geometry(), full_screen)
            self.assertTrue(sky_shown(game.screenshot()), "still in the match")

    def test_q_places_a_block_in_view(self):
        with GameSession() as game:
            before = deploy(game)
            self.assertLess(before.count(BLOCK_BROWN, tolerance=3), 50)
            game.key("q")
            game.wait_for(lambda img: img.count(BLOCK_BROWN, tolerance=3) > 20000, timeout=10,
                          message="a cover block in front of the player")

    def test_holding_the_left_button_is_heard_as_gunshots(self):
        with GameSession() as game:
            game.start_listening()
            time.sleep(0.5)
            quiet = game.stop_listening()  # the lobby is silent
            deploy(game)
            # Look up past the aim cone so that no hit sound mixes with the shots.
            game.move_mouse_by(0, -240, 4)
            game.start_listening()
            with game.holding_mouse():
                time.sleep(1.5)
            heard = game.stop_listening()
            self.assertLess(rms(quiet), 50, "silence before the trigger is pulled")
            self.assertGreater(rms(heard), 1000, "gunshots well above silence")
            self.assertLessEqual(max(abs(s) for s in heard), 26000)

    def test_o_frees_the_cursor_over_the_studio_while_the_bots_keep_coming(self):
        with GameSession() as game:
            deploy(game)
            game.key("o")
            game.wait_for(studio_shown, timeout=5, message="the studio over the match")
            # The cursor is free: a click where DONE is drawn lands on it.
            game.click(*ON_DONE)
            game.wait_for(lambda img: not studio_shown(img), timeout=5, message="DONE to close the studio")

            game.key("o")
            opened = game.wait_for(studio_shown, timeout=5, message="the studio over the match again")
            status_before = opened.region(STATUS_LINE)
            # The bots walk up and strike: the hit points on the status line change under the open studio.
            changed = game.wait_for(lambda img: img.region(STATUS_LINE) != status_before, timeout=30,
                                    message="the bots to reach the player while the studio is open")
            self.assertTrue(studio_shown(changed))


if __name__ == "__main__":
    unittest.main()
