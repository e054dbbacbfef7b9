"""Away and back in the web edition, on a desktop with a window manager (openbox) and a second program's window
(xcalc), in each browser: the player leaves a match by Alt+Tab, for a window that comes to the front, for
another tab, or by minimising the browser, moves the pointer about over both windows, and comes back. The browser
drops the pointer lock whenever the page loses the focus; the view holds while away and on return, the page asks
for a click, and the first click after coming back takes the lock back without firing. Then the mouse turns the
view and a later click fires.

The rounds and checks are the desktop editions' (tests/e2e/desktop.py), with what a page adds: the click the
page needs after every way back, and the page's line "Click to return to the match" shown while away and gone
after that click. What the page saw (focus, blur, the lock, the tab hidden or shown, the clicks) is logged to
the test server and printed after each round.

VORN_WEB_BROWSERS picks the browsers; VORN_WEB_FOCUS_PAGE serves another page than build-web/dist's (an older
one, to measure it the same way); VORN_FOCUS_SHOTS keeps screenshots of every round."""

import copy
import os
import shutil
import tempfile
import time
import unittest

from desktop import AwayAndBack, OnADesktop, changed_pixels
from test_web import DIST
from testkit.browsers import WIDTH, chosen
from testkit.images import Image
from testkit.layout import ON_BACKDROP, lobby_shown
from testkit.page import PAGE_SECONDS, RECAPTURE_BAND, PageSession, recapture_line_shown
from testkit.pageserver import PageServer
from testkit.timing import HOLD_SECONDS, wait_until
from testkit.x11 import window_pixels

# For the page's line to show or go after the browser dropped or gave back the lock: a browser repaints a page
# slowly on a loaded machine, but well within the few seconds a match leaves.
LINE_SECONDS = 4
# The view above the horizon, as the desktop editions' band, but for what a browser and the page put over it:
# Firefox's notice that the page has the pointer (top middle, for a few seconds after the lock is taken) and the
# page's line "Click to return to the match" (the middle, at 30 % of the height, while the lock is away).
WEB_BAND = ((0, 40, 180, 220), (1100, 40, 180, 220), (180, 145, 920, 60))
HIDDEN_TAB_SECONDS = 0.5  # the page left behind another tab, which hides it within a few tenths of a second
# Firefox draws the match at full speed on an idle machine, and the bots end it within 7 s, less than a round
# with the click the page needs takes. It is held to the frame rate of a slow machine: the game steps a match by
# 0.05 s a frame at most, so at 10 frames a second the match runs at half speed. (Chromium, drawing WebGL with
# SwiftShader, played every round within a match without it, on an idle machine too.)
FIREFOX_FRAMES_PER_SECOND = 10
# What the page saw, sent to the test server as it happened: each event with the page's clock, whether the
# canvas held the lock, the tab's visibility and whether the page had the focus. Added before the page's own
# scripts, on the window's capturing phase, so that it sees the clicks the page keeps from the game too.
EVENT_LOG = """<script>
(function () {
  function log(type) {
    navigator.sendBeacon("/report", JSON.stringify({
      at: Math.round(performance.now()), type: type, locked: document.pointerLockElement !== null,
      visibility: document.visibilityState, focused: document.hasFocus() }));
  }
  ["pointerlockchange", "pointerlockerror", "visibilitychange"].forEach(function (type) {
    document.addEventListener(type, function () { log(type); });
  });
  ["focus", "blur", "mousedown", "mouseup"].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.target === window || type.startsWith("mouse")) log(type);  // not an element's focus or blur
    }, true);
  });
})();
</script>
"""


def with_event_log(page):
    return page.replace("<script", EVENT_LOG + "<script", 1)


class PageOnADesktop(OnADesktop, PageSession):
    """A browser on the page, on a desktop: openbox manages its window and xcalc's. A browser that brings a
    window manager of its own to a bare screen (Firefox's evilwm) is started without it: openbox is the one."""

    # Keys held as on the desktop, not as long as the page's keys: Alt+Tab, Ctrl+T and Ctrl+W go to the window
    # manager and the browser, which act on them at once however slowly the page draws.
    key_seconds = HOLD_SECONDS
    band_boxes = WEB_BAND

    def __init__(self, browser, url, profile):
        on_this_desktop = copy.copy(browser)
        on_this_desktop.window_manager = None
        super().__init__(on_this_desktop, url, profile)
        if browser.name == "firefox":  # its profile's preferences, written by the command
            with open(os.path.join(profile, "user.js"), "a", encoding="utf-8") as f:
                f.write('user_pref("layout.frame_rate", %d);\n' % FIREFOX_FRAMES_PER_SECOND)

    def focused_window(self):
        # The window the window manager made active: the focus itself goes to a window of the browser's own
        # inside it (Firefox's), which is not the page's window that the desktop's checks compare it with.
        return int(self.xdotool("getactivewindow", check=False).strip() or 0)

    def recapture_line_showing(self):
        """Whether the page's "Click to return to the match" shows, read straight from the X server."""
        x, y, w, h = RECAPTURE_BAND
        # The rows above the band are left black, which the line's check counts neither as text nor as backdrop.
        pixels = bytes(WIDTH * y * 3) + window_pixels(self.x.display, self.window, RECAPTURE_BAND)
        return recapture_line_shown(Image.from_rgb(WIDTH, y + h, pixels))

    def wait_for_line(self, shown, seconds=LINE_SECONDS):
        """True once the line is `shown` (or gone), False if it is not within `seconds`."""
        return wait_until(lambda: self.recapture_line_showing() == shown, seconds, interval=0.05)

    # ---- the ways away and back a browser adds ----

    def leave_for_another_tab(self):
        """Ctrl+T: a new tab in front of the page's, which the browser hides."""
        self.press_as_keyboard("ctrl+t")
        time.sleep(HIDDEN_TAB_SECONDS)

    def come_back_from_the_other_tab(self):
        """Ctrl+W closes the new tab: the page's shows again, in the browser's window with the focus."""
        self.press_as_keyboard("ctrl+w")
        self.wait_for_focus(self.window, "the page's window after the other tab closed")

    def click_back(self):
        """The click that brings the player back, into the match left of its middle (no bot, no close button)."""
        self.come_back_by_click()


class WebAwayAndBack(AwayAndBack):
    """The rounds in one browser (`browser`, set by each test class made below)."""

    browser = None
    # (name, how the player leaves, how they come back): PageOnADesktop methods. Every way back but a click ends
    # with the click the page then asks for.
    rounds = [("alt-tab-away-click-back", "leave_by_alt_tab", "come_back_by_click"),
              ("other-window-away-alt-tab-back", "leave_by_activating_other_window", "come_back_by_alt_tab"),
              ("hidden-tab-away-and-back", "leave_for_another_tab", "come_back_from_the_other_tab")]

    # Why a browser has no round in another tab, for one that cannot show the page beside another tab.
    no_other_tab = {"chromium": "its app window holds the page alone (Ctrl+T opens a window of its own, which "
                                "leaves the page shown): the page is hidden only by minimising the window"}

    @classmethod
    def setUpClass(cls):
        page = os.environ.get("VORN_WEB_FOCUS_PAGE")
        if not os.path.exists(os.path.join(DIST, "index.html")):
            raise AssertionError("no web edition in %s: scripts/build-web builds it" % os.path.abspath(DIST))
        cls.server = PageServer(DIST, page=page, edit_page=with_event_log)
        cls.edition = "web-%s%s" % (cls.browser.name, "-" + os.path.basename(page).split(".")[0] if page else "")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def play(self):
        profile = tempfile.mkdtemp(prefix="vorn-web-profile-")
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        return PageOnADesktop(self.browser, self.server.url, profile)

    def page_saw(self, since, name):
        """Prints what the page logged since `since` (an index into the server's reports); returns it."""
        seen = sorted(self.server.reports[since:], key=lambda event: event["at"])
        print("%s, %s: the page saw %s" % (self.edition, name, ", ".join(
            "%s at %d ms (%s%s, %s)" % (e["type"], e["at"], "locked" if e["locked"] else "free",
                                         ", focused" if e["focused"] else "", e["visibility"]) for e in seen)))
        return seen

    def first_click_back(self, game, name, before):
        """The first click after coming back: it takes the lock back (the line goes), fires no shot and leaves
        the view where it was."""
        if name != "alt-tab-away-click-back":
            # Back by a way other than a click: the view holds and the page asks for the click. The band is read
            # at once: the way back waited for a few frames after the focus came, and the match runs on.
            back = changed_pixels(before, game.view_band())
            print("%s, %s: %d of %d pixels changed on coming back, before the click"
                  % (self.edition, name, back, game.band_size()))
            self.assertEqual(back, 0, "the view holds on coming back")
            self.assertTrue(game.recapture_line_showing(), "the page asks for a click on coming back")
            game.click_back()
        taken_back = game.wait_for_line(False)
        clicked = changed_pixels(before, self.view(game, name + "-4-clicked"))
        print("%s, %s: the first click back %s the lock back; %d of %d pixels changed after it"
              % (self.edition, name, "took" if taken_back else "did not take", clicked, game.band_size()))
        self.assertFalse(game.lobby_showing(), "the match ended during the round")
        self.assertTrue(taken_back, "the first click after coming back takes the lock back")
        self.assertEqual(clicked, 0, "the view holds on coming back, and the click back fires no shot")

    def assert_playing_on(self, game, when):
        """The pointer held and mouse look turning the view. That a click fires, the control of "the click back
        fires no shot", is shown in the band's controls round: a page's clicks are held 0.8 s, for its slow
        frames, and a round with one more of them no longer fits in a match the browser draws at full speed."""
        self.assert_pointer_confined(game, when)
        self.assert_look_works(game, when)

    def away_and_back(self, game, name, leave, come_back):
        since = len(self.server.reports)
        try:
            before = self.view(game, name + "-1-before")
            self.assertFalse(game.recapture_line_showing(), "no line over the match before leaving")
            leave()
            # The free pointer set down on the other window at once, as the desktop editions' test does.
            x, y = game.pointer_after_moving_to_other_window()
            ox, oy, ow, oh = game.window_rect(game.other_window)
            self.assertTrue(ox <= x < ox + ow and oy <= y < oy + oh,
                            "away, the pointer is free to reach the other window")
            game.wander_over_both_windows()
            # A page is not drawn while its tab is hidden: its view is read on coming back.
            hidden = name.startswith("hidden-tab")
            away = None if hidden else changed_pixels(before, self.view(game, name + "-2-away"))
            line_while_away = hidden or game.wait_for_line(True)
            come_back()
            if not hidden:
                print("%s, %s: %d of %d pixels changed while away" % (self.edition, name, away, game.band_size()))
                self.assertEqual(away, 0, "the view holds while away")
            self.assertTrue(line_while_away, "the page's line to click back in, while away")
            self.first_click_back(game, name, before)
            self.assert_playing_on(game, "after coming back")
        finally:
            seen = self.page_saw(since, name)
        if hidden:
            self.assertIn("hidden", [event["visibility"] for event in seen], "the other tab hid the page's")

    def minimise_and_restore(self, game):
        since = len(self.server.reports)
        try:
            before = self.view(game, "minimise-1-before")
            game.minimise_and_restore()
            self.first_click_back(game, "minimise-and-restore", before)
            self.assert_playing_on(game, "after restoring")
        finally:
            self.page_saw(since, "minimise and restore")

    def in_the_lobby(self, game):
        game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
        # The page's first click lets the browser start the sound, which can hold the page up a while.
        game.click_in_game(*ON_BACKDROP)
        game.wait_frames(5)

    def rounds_here(self):
        if self.browser.name not in self.no_other_tab:
            return self.rounds
        print("%s: no round in another tab: %s" % (self.edition, self.no_other_tab[self.browser.name]))
        return [entry for entry in self.rounds if entry[1] != "leave_for_another_tab"]


# One test class per browser, named after it: Chromium.test_..., Firefox.test_... WebKit's MiniBrowser is left
# out unless named: it shows the page alone only in its own full-screen mode, which on a desktop covers the
# whole screen and the other window with it.
for _browser in chosen(os.environ.get("VORN_WEB_BROWSERS") or "chromium,firefox"):
    _name = _browser.name.capitalize()
    globals()[_name] = type(_name, (WebAwayAndBack, unittest.TestCase), {"browser": _browser})


if __name__ == "__main__":
    unittest.main()
