"""Away and back in the Linux edition, on a desktop with a window manager and a second program's window: the
player leaves a match by Alt+Tab or for a window that takes the focus, moves the pointer about over both
windows, comes back by a click into the game or by Alt+Tab, and later minimises and restores the game. The view
holds through all of it, the pointer is free while away and confined after, and the game plays on (the checks
are desktop.AwayAndBack's, the same for the Windows edition)."""

import unittest

from desktop import AwayAndBack, DesktopSession


class LinuxAwayAndBack(AwayAndBack, unittest.TestCase):
    edition = "linux"

    def play(self):
        return DesktopSession()


if __name__ == "__main__":
    unittest.main()
