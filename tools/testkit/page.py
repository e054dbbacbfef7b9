"""The web edition's page, driven in a browser: PageSession is a browser of testkit.browsers on a page that
testkit.pageserver serves, in an X server of its own, driven and seen as the desktop game is; what the page shows
(in_match, recapture_line_shown); page_report opens a page and returns the first report it sends.

    with PageServer(folder) as server:
        with PageSession(BROWSERS["firefox"], server.url, profile_folder) as page:
            page.wait_for(lobby_shown, timeout=PAGE_SECONDS)

VORN_WEB_SHOTS naming a folder keeps there the screen of every wait that timed out, and the screens the tests
name (keep_screen)."""

import os
import shutil
import subprocess
import tempfile
import time

from testkit.browsers import WIDTH, Browser
from testkit.game import WINDOW_TITLE, GameSession
from testkit.images import near
from testkit.layout import BACKDROP, BLUE, VERDANT_SKY
from testkit.servers import XServer
from testkit.timing import BROWSER_KEY_SECONDS, BROWSER_PRESS_SECONDS
from testkit.x11 import find_window, xdotool

PAGE_SECONDS = 90  # the browser, then the .wasm compiled, WebGL in software, on a loaded machine
# xdotool's commands that send input: to a browser that ignores events sent to its window they go through the X
# server's test extension instead.
INPUT_COMMANDS = ("mousemove", "mousedown", "mouseup", "click", "keydown", "keyup", "key")
# Where the page shows what is looked for in it (x, y, w, h), in a window of WIDTH by HEIGHT.
MAP_BUTTON = (32, 85, 360, 42)
# Above the pillars, at the sides of the view: the browsers' notices that the page has the pointer slide in at
# the top middle (Firefox's spans x 190 to 1090 and reaches y 68), and on their way in they cover most of a band
# across the whole width.
SKY_BANDS = ((0, 0, 180, 40), (WIDTH - 180, 0, 180, 40))
RECAPTURE_BAND = (0, 200, WIDTH, 60)  # the page's line over the match, at 30 % of its height


def sky_pixels(image):
    """How many pixels of SKY_BANDS show the second map's sky."""
    return sum(image.count(VERDANT_SKY, band, tolerance=3) for band in SKY_BANDS)


def sky_shown(image):
    """The second map's sky above the pillars, over more than half of SKY_BANDS: a match on it."""
    return sky_pixels(image) > sum(w * h for _, _, w, h in SKY_BANDS) // 2


def crosshair_shown(image):
    return near(image.pixel(image.width // 2, image.height // 2), BLUE, 8)


def recapture_line_shown(image):
    """The page's "Click to return to the match": blue text on the backdrop's colour, over the match."""
    return (image.count(BLUE, RECAPTURE_BAND, tolerance=40) > 50
            and image.count(BACKDROP, RECAPTURE_BAND, tolerance=2) > 3000)


def in_match(image):
    """A match on the second map, as the page shows it."""
    return sky_shown(image) and crosshair_shown(image)


class PageSession(GameSession):
    """A browser on the page, found by the name the browser gives the page's window."""

    press_seconds = BROWSER_PRESS_SECONDS
    key_seconds = BROWSER_KEY_SECONDS

    def __init__(self, browser, url, profile, webgl=True, sound=False):
        super().__init__(shutil.which(browser.program), sound=sound, env=browser.env(profile),
                         command=browser.on_bare_screen(browser.command(url, profile, webgl=webgl)),
                         window_timeout=PAGE_SECONDS)
        self.window_name = browser.window_name(WINDOW_TITLE)
        self.browser = browser

    def xdotool(self, *args, check=True):
        # A browser that ignores events sent to its window gets them from the test extension instead, at screen
        # coordinates, which are the window's: it stands alone in the top-left corner.
        if not self.browser.takes_sent_events and args and args[0] in INPUT_COMMANDS and "--window" in args:
            at = args.index("--window")
            args = args[:at] + args[at + 2:]
        return super().xdotool(*args, check=check)

    def _find_window(self, timeout=30):
        window = super()._find_window(timeout)
        self.browser.arrange(self.xdotool, window)
        return window

    def wait_for(self, condition, timeout=10, message="condition"):
        """As the desktop game's, and when it times out the last screen is kept in VORN_WEB_SHOTS, if set."""
        try:
            return super().wait_for(condition, timeout, message)
        except AssertionError:
            if self.running():
                keep_screen(self, "timed-out-%d" % time.monotonic())
            raise

    def press_as_keyboard(self, key):
        """Presses a key as the keyboard does (XTEST, to the focused window): the browser acts on such keys itself
        (F5 reloads, Esc leaves full screen and drops the pointer lock), not on events sent to a window."""
        self.xdotool("keydown", key)
        time.sleep(self.key_seconds)
        self.xdotool("keyup", key)
        self.wait_frames(2)


def keep_screen(game, name):
    """Keeps a screenshot, `name`.png, to look at when VORN_WEB_SHOTS names a folder."""
    folder = os.environ.get("VORN_WEB_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        game.screenshot(save_as=os.path.join(folder, name + ".png"))


def page_report(browser, server, url, timeout, who, unthrottled=False, screenshot=None):
    """Opens `url` in `browser` under an Xvfb of its own and returns the first report the page POSTs to
    `server`; `who` names the tool in the line that says no report came. `screenshot` keeps the page's last
    look in that file."""
    workdir = tempfile.mkdtemp(prefix="vorn-web-page-")
    profile = os.path.join(workdir, "profile")
    os.makedirs(profile)
    x = XServer(workdir)
    process = subprocess.Popen(browser.command(url, profile, unthrottled=unthrottled),
                               env=dict(x.env(), **browser.env(profile), HOME=workdir),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        arrange_window(browser, x.display, timeout)
        report = server.wait_for_report(timeout)
        if report is None:
            raise SystemExit("%s: no report from %s in %s within %d s" % (who, url, browser.label, timeout))
        if screenshot:
            subprocess.run(["import", "-window", "root", "-crop", "1280x720+0+0", screenshot], env=x.env(),
                           check=True)
        return report
    finally:
        process.kill()
        process.wait(timeout=20)
        x.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def arrange_window(browser, display, timeout):
    """Puts the page's window at its place and size once it shows, for a browser that cannot be told so on its
    command line (its arrange step); the others are left as they are."""
    if type(browser).arrange is Browser.arrange:
        return
    window = find_window(display, browser.window_name(WINDOW_TITLE), timeout)
    if window:
        browser.arrange(lambda *args: xdotool(display, *args), window)
