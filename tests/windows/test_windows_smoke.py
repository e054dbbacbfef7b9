"""The Windows edition under Wine: the .exe opens its titled 1280x720 window on the lobby, DEPLOY starts a match,
and the close button, clicked with the cursor freed by the studio, ends it with status 0.

Wine without a window manager now and then drops an input (the first click after the window maps, a key before
it has the focus), so each press is repeated until its effect shows, a bounded number of times."""

import os
import subprocess
import time
import unittest

from checks import check_lobby_layout, check_raylib_as_named
from edition import windows_edition
from testkit.game import WINDOW_TITLE
from testkit.images import near
from testkit.layout import HEIGHT, IN_STUDIO_PANEL, ON_DEPLOY, STUDIO_PANEL, WIDTH, close_button_point, lobby_shown
from testkit.wine import WINDOW_SECONDS, close_until_exit, end_prefix, game_under_wine, prepared_prefix

OBJDUMP = "x86_64-w64-mingw32-objdump"  # comes with the MinGW-w64 compilers that build the .exe
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "winmm.dll", "msvcrt.dll",
               "opengl32.dll", "advapi32.dll", "ole32.dll"}  # every Windows has them

FIRST_MAP_SKY = (48, 42, 46)  # the background of map row 0, selected at start
SKY_BAND = (0, 50, WIDTH, 40)  # above the bots, between the pillars


def sky_shown(image):
    return image.count(FIRST_MAP_SKY, SKY_BAND) > SKY_BAND[2] * SKY_BAND[3] // 4


def studio_shown(image):
    return near(image.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, 12)


class WindowsEdition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.exe = windows_edition()
        cls.prefix = prepared_prefix()

    def test_needs_no_dll_beside_it_and_opens_no_console(self):
        headers = subprocess.run([OBJDUMP, "-p", self.exe], capture_output=True, text=True, check=True).stdout
        imported = {line.split(":", 1)[1].strip().lower() for line in headers.splitlines() if "DLL Name:" in line}
        self.assertTrue(imported, "the import table")
        self.assertLessEqual(imported, SYSTEM_DLLS, "DLLs that are not part of Windows")
        self.assertIn("(Windows GUI)", headers, "a windowed program, not a console one")

    def test_opens_the_lobby_deploys_and_quits_on_the_close_button_with_status_0(self):
        # No Wine process of this prefix outlives the test's X server.
        self.addCleanup(end_prefix, self.prefix)
        started = time.monotonic()
        with game_under_wine(self.exe, self.prefix) as game:
            shown = time.monotonic()
            self.assertEqual(game.title(), WINDOW_TITLE)
            self.assertEqual(game.geometry(), (WIDTH, HEIGHT))

            lobby = game.wait_for(lobby_shown, timeout=WINDOW_SECONDS, message="the lobby")
            self.assertEqual((lobby.width, lobby.height), (WIDTH, HEIGHT))
            check_lobby_layout(self, lobby)

            game.until_shown(lambda: game.click(*ON_DEPLOY), sky_shown, "the first map's sky after DEPLOY")
            game.until_shown(lambda: game.key("o"), studio_shown, "the studio after O")

            status = close_until_exit(game, close_button_point(WIDTH))
            self.assertEqual(status, 0, "the exit status after a click on the close button")
            with open(os.path.join(os.path.dirname(self.exe), "THIRD-PARTY-NOTICES.txt"), encoding="utf-8") as f:
                check_raylib_as_named(self, game, f.read(), "the Windows edition")
            print("windows smoke: window after %.1f s, whole run %.1f s" % (shown - started,
                                                                           time.monotonic() - started))


if __name__ == "__main__":
    unittest.main()
