"""The Linux edition on sway, a Wayland desktop (started headless): the game, an X11 program, runs through
XWayland, and the player's mouse takes the compositor's own pointer path (a virtual pointer: relative motion,
buttons, the compositor's focus on a click). Away and back, the compositor moving the focus to xcalc and back, or
a click bringing it back, then the game hidden in the scratchpad and shown again, sway's minimise, with the view
held; and the checks every Wayland desktop plays (wayland_desktop.py)."""

import time
import unittest

from desktop import OTHER_WINDOW_AT, OnADesktop
from harness import GameSession
from testkit.game import WINDOW_TITLE
from testkit.wayland import SwayServer
from wayland_desktop import OnAWaylandDesktop, WaylandHand


class SwayDesktopSession(WaylandHand, OnADesktop, GameSession):
    """The game on sway's XWayland, xcalc beside it; the hand is the virtual pointer, the focus moved by sway."""

    def start_x_server(self):
        return SwayServer(self.workdir, WINDOW_TITLE, OTHER_WINDOW_AT)

    def start_window_manager(self):
        """sway is the window manager."""

    def window_back_in_place(self):
        """At the layout's top left, where sway put it first: full screen and back leaves it in the middle."""
        self.x.swaymsg("[id=%d] move absolute position 0 0" % self.window)

    # ---- the focus, moved by the compositor ----

    def focus_by_compositor(self, window, what):
        if not self.x.swaymsg("[id=%d] focus" % window):
            raise AssertionError("sway did not focus %s" % what)
        self.wait_for_focus(window, what)

    def leave_by_compositor_focus(self):
        self.focus_by_compositor(self.other_window, "the other window")

    def come_back_by_compositor_focus(self):
        """The hand rests the pointer on the game's window, then the compositor gives the game the focus (a key
        of the desktop's, a task bar). With the pointer left over the other window the game had the focus and
        mouse look, but its clicks went to the window under the pointer: the compositor locks the pointer for
        the game only over the game's window."""
        gx, gy, gw, gh = self.window_rect(self.window)
        self.hand_to(gx + gw // 3, gy + gh // 2)
        self.wait_frames(2)
        self.focus_by_compositor(self.window, "the game")

    def minimise_and_restore(self, seconds=2):
        """Hidden in sway's scratchpad, as a minimise hides a window, and shown again where it was."""
        if not self.x.swaymsg("[id=%d] move scratchpad" % self.window):
            raise AssertionError("sway did not hide the game")
        time.sleep(seconds)
        if not self.x.swaymsg("[id=%d] scratchpad show, move absolute position 0 0" % self.window):
            raise AssertionError("sway did not show the game again")
        self.wait_for_focus(self.window, "the game after it was shown again")


class OnSway(OnAWaylandDesktop, unittest.TestCase):
    edition = "sway"
    rounds = [("compositor-focus-away-click-back", "leave_by_compositor_focus", "come_back_by_click"),
              ("compositor-focus-away-focus-back", "leave_by_compositor_focus", "come_back_by_compositor_focus")]

    def play(self):
        return SwayDesktopSession()


if __name__ == "__main__":
    unittest.main()
