"""Away and back in the Windows edition under Wine, on a desktop with a window manager and a second program's
window: the same rounds and checks as the Linux edition's (tests/e2e/desktop.py). The game must capture the
mouse again by itself when the player comes back; it may count on no quirk of Wine's or of the window
manager's for it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import AwayAndBack, DesktopSession  # noqa: E402
from wine import WINE, end_prefix, prepared_prefix, windows_edition, wine_env  # noqa: E402

WINDOW_SECONDS = 120  # Wine's first start of a program is slow, more so on a loaded machine


class WindowsAwayAndBack(AwayAndBack, unittest.TestCase):
    edition = "windows"

    @classmethod
    def setUpClass(cls):
        cls.exe = windows_edition()
        cls.prefix = prepared_prefix()

    def play(self):
        # No Wine process of this prefix outlives the test's X server.
        self.addCleanup(end_prefix, self.prefix)
        return DesktopSession(sound=False, binary=self.exe, command=[WINE, self.exe], env=wine_env(self.prefix),
                              window_timeout=WINDOW_SECONDS)


if __name__ == "__main__":
    unittest.main()
