"""The web edition in a real browser: Debian's Chromium, in an app window of 1280x720 under its own Xvfb, opens
the page served on 127.0.0.1, and is driven with xdotool and heard through the PulseAudio null sink, like the
desktop game in the e2e tests.

The page must have been built by scripts/build-web (build-web/dist/)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness import HOLD_SECONDS, WINDOW_TITLE, GameSession, near, rms  # noqa: E402
from layout import (BACKDROP, BLACK, BLOCK_BROWN, BLUE, CLOSE_RED, DEPLOY_FILL_POINT, DEPLOY_GREEN,  # noqa: E402
                    DEPLOY_RECT_EDGES, IN_STUDIO_PANEL, ON_DEPLOY, ON_MAP, STUDIO_PANEL, VERDANT_SKY,
                    close_button_point)

DIST = os.environ.get("VORN_WEB_DIST") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                       "build-web", "dist")
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")
CHROMIUM = "chromium"
WIDTH, HEIGHT = 1280, 720
PAGE_SECONDS = 60  # the window, then the .wasm compiled under SwiftShader on a loaded machine

MAP_LABEL = (32, 85, 360, 42)  # x, y, w, h of the MAP button
SKY_BAND = (0, 0, WIDTH, 40)  # above the pillars, clear of the browser's notices
MESSAGE_BAND = (0, 280, WIDTH, 80)  # the page's one line, at 45 % of its height
RELOCK_PAUSE_SECONDS = 2.0  # Chromium refuses the lock for a moment after the player let it go with Esc
SILENCE_RMS = 50
GUNSHOTS_RMS = 1000


def chromium_command(url, profile, *flags):
    """Chromium as root (no sandbox), with a fresh profile, nothing fetched from the network, WebGL from
    SwiftShader, and the page alone in an app window."""
    return [CHROMIUM, "--no-sandbox", "--test-type", "--user-data-dir=" + profile, "--no-first-run",
            "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--password-store=basic", "--enable-unsafe-swiftshader",
            "--use-angle=swiftshader", "--window-position=0,0", "--window-size=%d,%d" % (WIDTH, HEIGHT),
            *flags, "--app=" + url]


def press_as_keyboard(game, key):
    """Presses a key as the keyboard does (XTEST, to the focused window): the browser acts on such keys itself
    (F5 reloads, Esc leaves full screen), not on the events the harness sends to a window."""
    game.xdotool("keydown", key)
    time.sleep(HOLD_SECONDS)
    game.xdotool("keyup", key)
    game.wait_frames(2)


def lock_notice_box(width):
    """Where Chromium shows its notice (a dark bar at the top middle) while it holds the pointer lock."""
    return (width // 2 - 270, 45, 540, 51)


def pointer_locked(image):
    box = lock_notice_box(image.width)
    return image.count(BLACK, box) > box[2] * box[3] * 9 // 10


def sky_shown(image):
    return image.count(VERDANT_SKY, SKY_BAND, tolerance=3) > SKY_BAND[2] * SKY_BAND[3] // 2


def crosshair_shown(image):
    return near(image.pixel(image.width // 2, image.height // 2), BLUE, 8)


def in_lobby(image):
    return near(image.pixel(1000, 600), BACKDROP) and near(image.pixel(*DEPLOY_FILL_POINT), DEPLOY_GREEN)


def close_button_at(image, width):
    return near(image.pixel(*close_button_point(width)), CLOSE_RED, 3)


def page_message(image):
    """What the page's one line shows instead of the game: its blue text, and whether it has the green link."""
    return (image.count(BLUE, MESSAGE_BAND, tolerance=40) > 50,
            image.count(DEPLOY_GREEN, MESSAGE_BAND, tolerance=40) > 20,
            image.count(BACKDROP, (0, 0, WIDTH, 250)) == WIDTH * 250)


class WebEdition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(DIST, "index.html")):
            raise AssertionError("no web edition in %s: scripts/build-web builds it" % os.path.abspath(DIST))
        if not shutil.which(CHROMIUM):
            raise AssertionError("no chromium: scripts/setup --tests installs it")
        cls.server = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--dir", DIST],
                                      stdout=subprocess.PIPE, text=True)
        cls.url = cls.server.stdout.readline().strip()
        if not cls.url:
            cls.server.kill()
            raise AssertionError("the page server did not start")

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=10)

    def page(self, *flags, sound=False):
        profile = tempfile.mkdtemp(prefix="vorn-web-profile-")
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        return GameSession(sound=sound, binary=shutil.which(CHROMIUM),
                           command=chromium_command(self.url, profile, *flags), window_timeout=PAGE_SECONDS)

    def test_lobby_in_a_titled_app_window_with_map_clicks_kept_keys_resizes_and_full_screen(self):
        with self.page() as game:
            self.assertEqual(game.title(), WINDOW_TITLE)
            self.assertEqual(game.geometry(), (WIDTH, HEIGHT))
            lobby = game.wait_for(in_lobby, timeout=PAGE_SECONDS, message="the lobby")
            self.assertEqual(lobby.bounds(DEPLOY_GREEN, (0, 240, 420, 90)), DEPLOY_RECT_EDGES, "the DEPLOY fill")
            for name, box in {"below the buttons": (0, 320, 420, 400),
                              "below the operative": (420, 560, 860, 160)}.items():
                self.assertEqual(lobby.count(BACKDROP, box), box[2] * box[3], "the backdrop " + name)
            self.assertTrue(close_button_at(lobby, WIDTH), "the close button at the window's right edge")

            first_map = lobby.region(MAP_LABEL)
            game.click(*ON_MAP)
            game.wait_for(lambda img: img.region(MAP_LABEL) != first_map, timeout=10, message="the next map's name")

            # The browser's own keys stay with the game: F5 would reload the page, back to the first map.
            for key in ("F5", "space", "F11"):
                press_as_keyboard(game, key)
            time.sleep(2)
            self.assertNotEqual(game.screenshot().region(MAP_LABEL), first_map, "no reload after F5")

            # The canvas follows the window's size, and the close button its right edge.
            game.resize(1000, 600)
            game.wait_for(lambda img: close_button_at(img, 1000) and in_lobby(img), timeout=10,
                          message="the close button at the new right edge")

            # Shift+F asks the browser for full screen, which shows the game's frame scaled to the whole screen
            # (larger than the window here, which no window manager grows); Shift+F again brings the window
            # back, with the canvas at the window's size, not the size the game started with.
            game.key("shift+f")
            game.wait_for(lambda img: not close_button_at(img, 1000), timeout=10, message="full screen")
            game.key("shift+f")
            game.wait_for(lambda img: close_button_at(img, 1000) and in_lobby(img), timeout=10,
                          message="the window again after full screen")
            game.resize(1100, 650)
            game.wait_for(lambda img: close_button_at(img, 1100) and in_lobby(img), timeout=10,
                          message="the close button at the right edge after full screen")

    def deploy(self, game):
        """The second map (MAP is also the first click, which lets the browser start the sound), then DEPLOY."""
        game.wait_for(in_lobby, timeout=PAGE_SECONDS, message="the lobby")
        game.click(*ON_MAP)
        game.click(*ON_DEPLOY)
        return game.wait_for(lambda img: sky_shown(img) and crosshair_shown(img) and pointer_locked(img),
                             timeout=15, message="the second map's sky, the crosshair and the pointer lock")

    # Each match below is kept to a few seconds: the bots reach the player about five seconds after DEPLOY and
    # strike it down a few seconds later, which would end the match and take the lock and the shots with it.

    def test_a_match_locks_the_pointer_places_a_block_is_heard_and_the_close_button_ends_the_page(self):
        with self.page(sound=True) as game:
            game.wait_for(in_lobby, timeout=PAGE_SECONDS, message="the lobby")
            game.start_listening()
            time.sleep(0.5)
            self.assertLess(rms(game.stop_listening()), SILENCE_RMS, "the lobby is silent")

            match = self.deploy(game)
            self.assertLess(match.count(BLOCK_BROWN, tolerance=3), 50)
            game.key("q")
            game.wait_for(lambda img: img.count(BLOCK_BROWN, tolerance=3) > 20000, timeout=10,
                          message="a cover block in front of the player")

            # The lock is held, so the button fires (a press without the lock would only take it). Look up past
            # the bots first, so that only shots sound.
            game.move_mouse_by(0, -240, 4)
            game.start_listening()
            with game.holding_mouse():
                time.sleep(1.5)
            self.assertGreater(rms(game.stop_listening()), GUNSHOTS_RMS, "gunshots")

            # O frees the cursor over the studio; then the close button ends the game, and the page says so.
            game.key("o")
            game.wait_for(lambda img: near(img.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, 12)
                          and not pointer_locked(img), timeout=10, message="the studio with the cursor free")
            # From elsewhere: the game learns where the free cursor is from its moves.
            game.move_mouse(WIDTH // 2, HEIGHT // 2)
            game.click_that_may_quit(*close_button_point(WIDTH))
            ended = game.wait_for(lambda img: page_message(img) == (True, True, True), timeout=10,
                                  message="the page's line that the game has ended, with its link")
            self.assertTrue(game.running(), "the browser stays open on the page")
            self.assertEqual(ended.count(VERDANT_SKY, SKY_BAND, tolerance=3), 0)

    def test_a_lock_the_browser_dropped_is_taken_back_by_a_click_that_fires_no_shot_nor_quits(self):
        with self.page(sound=True) as game:
            self.deploy(game)
            # Esc: the browser drops the pointer lock by itself. A click on the close button takes it back: it
            # fires no shot and, the cursor being captured in the game's sense, does not end the game.
            press_as_keyboard(game, "Escape")
            game.wait_for(lambda img: not pointer_locked(img), timeout=10, message="the lock dropped")
            time.sleep(RELOCK_PAUSE_SECONDS)
            game.start_listening()
            game.click(*close_button_point(WIDTH))
            game.wait_for(pointer_locked, timeout=10, message="the lock taken back by a click")
            self.assertLess(rms(game.stop_listening()), SILENCE_RMS, "no shot from the click that locks")
            self.assertTrue(sky_shown(game.screenshot()), "still in the match")

    def test_without_webgl_the_page_says_in_one_line_that_the_browser_cannot_run_it(self):
        with self.page("--disable-webgl", "--disable-3d-apis") as game:
            self.assertEqual(game.title(), WINDOW_TITLE)
            game.wait_for(lambda img: page_message(img) == (True, False, True), timeout=PAGE_SECONDS,
                          message="the page's line that the browser cannot run the game")


if __name__ == "__main__":
    unittest.main()
