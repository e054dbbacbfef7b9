"""Away and back in the Windows edition under Wine, on a desktop with a window manager and a second program's
window: the same rounds and checks as the Linux edition's (tests/e2e/desktop.py). The game must capture the
mouse again by itself when the player comes back; it may count on no quirk of Wine's or of the window
manager's for it."""

import unittest

from desktop import AwayAndBack, DesktopSession
from edition import windows_edition
from testkit.wine import end_prefix, game_under_wine, prepared_prefix


class WindowsAwayAndBack(AwayAndBack, unittest.TestCase):
    edition = "windows"

    @classmethod
    def setUpClass(cls):
        cls.exe = windows_edition()
        cls.prefix = prepared_prefix()

    def play(self):
        # No Wine process of this prefix outlives the test's X server.
        self.addCleanup(end_prefix, self.prefix)
        return game_under_wine(self.exe, self.prefix, session=DesktopSession)


if __name__ == "__main__":
    unittest.main()
