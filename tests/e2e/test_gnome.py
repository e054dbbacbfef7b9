"""The Linux edition on GNOME's compositor, mutter (started headless), a Wayland desktop: the game, an X11 program,
runs through mutter's XWayland, and the player's mouse and keys take the compositor's own input path, through its
remote-desktop API (testkit/remote_desktop.py: relative motion, buttons, keys). Minimise and restore, with the
view held and the game played on after; and the checks every Wayland desktop plays (wayland_desktop.py)."""

import time
import unittest

from desktop import SHOW_SECONDS, OnADesktop
from harness import GameSession
from testkit.timing import LOADED_HOLD_SECONDS, wait_until
from testkit.wayland import SCREEN, MutterServer
from testkit.x11 import window_origin
from wayland_desktop import OnAWaylandDesktop, WaylandHand

# Linux's codes (input-event-codes.h) of the keys the tests press, by xdotool's names of them: a keyboard's keys,
# not the characters they type, so that Shift+F is Shift held and F pressed, as a hand does it.
KEY_CODES = {"Escape": 1, "Tab": 15, "q": 16, "o": 24, "f": 33, "shift": 42, "alt": 56}
PLACE_SECONDS = 2  # for the pointer to show where the hand put it
CHORD_SECONDS = LOADED_HOLD_SECONDS  # between the keys of a chord: the game samples its keys once a frame


class GnomeDesktopSession(WaylandHand, OnADesktop, GameSession):
    """The game on mutter's XWayland, xcalc beside it, where mutter places them; the hand, keys too, is a session
    of mutter's remote-desktop API."""

    def start_x_server(self):
        return MutterServer(self.workdir)

    def start_window_manager(self):
        """mutter is the window manager."""

    def window_back_in_place(self):
        """mutter puts a window back where it was when it leaves full screen."""

    def window_rect(self, window):
        """Inside the frame mutter draws round an X11 window: xdotool gives the frame's corner here."""
        _, _, width, height = super().window_rect(window)
        return (*window_origin(self.x.display, window), width, height)

    def key(self, name, hold=None):
        """A key, or a chord of keys ("shift+f") pressed one after the other, as a hand does: Shift and F pressed
        together reached the game as F before Shift, and the game saw F alone."""
        keys = [KEY_CODES[k] for k in name.split("+")]
        for k in keys:
            self.x.hand.key(True, k)
            time.sleep(CHORD_SECONDS)
        time.sleep(self.key_seconds if hold is None else hold)
        for k in reversed(keys):
            self.x.hand.key(False, k)
        self.wait_frames(2)

    def hand_to(self, x, y):
        """The pointer to (x, y) of the screen, over an X11 window, by relative moves: from where the X server
        has it, and again from the screen's top left corner if it did not end there (the X server's pointer stays
        where it was while the pointer is over no X11 window). mutter adds up the moves of one frame: the push
        into the corner is let through first."""
        px, py = self.pointer()
        self.hand_by(x - px, y - py)
        if wait_until(lambda: self.pointer() == (x, y), SHOW_SECONDS, interval=0.05):
            return
        self.hand_by(-2 * SCREEN[0], -2 * SCREEN[1])
        time.sleep(0.2)
        self.hand_by(x, y)
        if not wait_until(lambda: self.pointer() == (x, y), PLACE_SECONDS, interval=0.05):
            raise AssertionError("the hand put the pointer at %s, not at %s" % (self.pointer(), (x, y)))


class OnGnome(OnAWaylandDesktop, unittest.TestCase):
    """The away-and-back rounds here are the minimise and restore (with the band's controls before it). The
    rounds of the X11 desktop, away by mutter's Alt+Tab or by the other window coming to the front and back by a
    click or Alt+Tab, held the view on GNOME too (0 pixels changed, away and on return, in every try), but did
    not fit in a match: the bots end it about 6.7 s after DEPLOY, and a round ran 6 to 11 s here, since one
    pointer crossing between X11 windows can hold mutter up for 1.5 s on this machine."""

    edition = "gnome"
    rounds = []

    def play(self):
        return GnomeDesktopSession()


if __name__ == "__main__":
    unittest.main()
