"""The Windows edition's start under Wine, as a Windows player meets it: without OpenGL a message box says why and
a key press ends the program with status 1; with OpenGL the window carries the game's icon, which Wine hands to X
as _NET_WM_ICON; and the .exe declares its application manifest.

Runs in a Wine prefix of its own, a fresh copy of the kept one. The box's text is read from its controls by
read_window_texts.c, built here with MinGW-w64 and run under Wine beside the game: Wine's message box, unlike
Windows', does not copy its text on Ctrl+C."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

from edition import windows_edition
from testkit.images import rgba_pixels, save_rgba
from testkit.layout import in_lobby
from testkit.servers import XServer
from testkit.timing import HOLD_SECONDS, until_seen
from testkit.wine import WINDOW_SECONDS, WINE, end_prefix, fresh_prefix, game_under_wine, wine_env
from testkit.x11 import find_window, window_icons, xdotool

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_DIR = os.path.join(HERE, "..", "..", "packaging", "icon")
BOX_CAPTION = "VORN ROYALE"
BOX_SENTENCE = ("VORN ROYALE could not open the game window: the graphics driver must offer OpenGL 2.1. "
                "Update the graphics driver, then start the game again.")
WINDOW_FAILURE_STATUS = 1
MINGW_CC = "x86_64-w64-mingw32-gcc"  # comes with the MinGW-w64 compilers that build the .exe
WAIT_PER_TRY_SECONDS = 10
# The mean difference per channel, out of 255, between the window's icon and the game's PNG of the same size, both
# laid over grey. The game's own icon scaled by Wine comes within 1; Wine's default icon, which the window showed
# while the .exe's icon had only a number, is 132 away from the game's at 32 pixels and 124 at 16.
ICON_TOLERANCE = 12
ICON_BACKGROUND = 128  # the grey both icons are laid over, so that transparent pixels compare as equal


def over_grey(r, g, b, a):
    return tuple((c * a + ICON_BACKGROUND * (255 - a)) // 255 for c in (r, g, b))


def icon_difference(argb_pixels, png_pixels):
    """The mean difference per channel between an X icon (ARGB ints) and PNG pixels, both laid over grey."""
    total = 0
    for argb, rgba in zip(argb_pixels, png_pixels):
        shown = over_grey((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24)
        total += sum(abs(a - b) for a, b in zip(shown, over_grey(*rgba)))
    return total / (3 * len(png_pixels))


class WindowsStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.exe = windows_edition()
        cls.workdir = tempfile.mkdtemp(prefix="vorn-windows-start-")
        cls.prefix = fresh_prefix(cls.workdir)
        cls.text_reader = os.path.join(cls.workdir, "read_window_texts.exe")
        subprocess.run([MINGW_CC, "-std=c11", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-O1", "-s", "-o",
                        cls.text_reader, os.path.join(HERE, "read_window_texts.c")], check=True)

    @classmethod
    def tearDownClass(cls):
        end_prefix(cls.prefix)
        if os.environ.get("VORN_E2E_KEEP") is None:
            shutil.rmtree(cls.workdir, ignore_errors=True)
        else:
            print("windows start: kept", cls.workdir)

    def picture(self, name):
        """Where a picture the test shows is written: in the test's own folder, which VORN_E2E_KEEP keeps."""
        return os.path.join(self.workdir, name)

    def test_declares_its_manifest(self):
        with open(self.exe, "rb") as f:
            found = re.search(rb"<\?xml[^>]*\?>\s*(?:<!--.*?-->\s*)?<assembly .*?</assembly>", f.read(), re.S)
        self.assertIsNotNone(found, "an application manifest in the .exe")
        manifest = ElementTree.fromstring(re.sub(rb"^<\?xml[^>]*\?>", b"", found.group(0)))
        v1, v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
        self.assertEqual(manifest.tag, v1 + "assembly")
        compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
        level = manifest.find("{0}trustInfo/{0}security/{0}requestedPrivileges/{0}requestedExecutionLevel".format(v3))
        self.assertEqual(level.get("level"), "asInvoker")
        systems = {os_.get("Id") for os_ in manifest.iter(compatibility + "supportedOS")}
        self.assertEqual(systems, {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
                                   "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
                                   "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
                                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})  # Windows 10 and 11
        awareness = manifest.find("%sapplication/%swindowsSettings/{http://schemas.microsoft.com/SMI/2016/"
                                  "WindowsSettings}dpiAwareness" % (v3, v3))
        self.assertEqual(awareness.text.split(",")[0].strip(), "PerMonitorV2")

    def test_without_opengl_a_message_box_says_so_and_a_key_ends_it_with_status_1(self):
        x = XServer(self.workdir, extra_args=("-extension", "GLX"))
        self.addCleanup(x.stop)
        self.addCleanup(end_prefix, self.prefix)
        env = dict(x.env(), HOME=self.workdir, **wine_env(self.prefix))
        with open(os.path.join(self.workdir, "box.err"), "wb") as err:
            game = subprocess.Popen([WINE, self.exe], cwd=self.workdir, env=env, stdout=err, stderr=err)
        self.addCleanup(lambda: game.poll() is None and game.kill())

        box = find_window(x.display, "^%s$" % BOX_CAPTION, WINDOW_SECONDS, alive=lambda: game.poll() is None)
        self.assertTrue(box, "a window captioned %s (the game ended with %s)" % (BOX_CAPTION, game.poll()))
        picture = self.picture("message-box.png")
        subprocess.run(["import", "-silent", "-window", str(box), picture], env=x.env(), check=True, timeout=60)
        print("windows start: the message box as Wine draws it:", picture)

        # What the box shows, read off its controls as a screen reader reads them: its sentence and its button.
        read = subprocess.run([WINE, self.text_reader, BOX_CAPTION], env=env, capture_output=True, timeout=60)
        self.assertEqual(read.returncode, 0, "a window captioned %s for the reader" % BOX_CAPTION)
        texts = read.stdout.decode("utf-8").splitlines()
        self.assertIn(BOX_SENTENCE, texts)  # the sentence that names OpenGL 2.1
        self.assertIn("OK", texts)

        def press_return():
            # The box takes the keyboard's focus first: with no window manager to give it, a press Wine did not
            # route to the box left it up through every try once (4 of 4, in a whole run of the tests).
            xdotool(x.display, "windowfocus", box)
            xdotool(x.display, "keydown", "--window", box, "Return")
            time.sleep(HOLD_SECONDS)
            xdotool(x.display, "keyup", "--window", box, "Return")

        status = until_seen(press_return, lambda: game.wait(timeout=WAIT_PER_TRY_SECONDS), "the program's end")
        self.assertEqual(status, WINDOW_FAILURE_STATUS, "the exit status once the box is dismissed")

    def test_the_window_shows_the_games_icon(self):
        self.addCleanup(end_prefix, self.prefix)
        with game_under_wine(self.exe, self.prefix) as game:
            game.wait_for(in_lobby, timeout=WINDOW_SECONDS, message="the lobby")
            game.screenshot(save_as=self.picture("window.png"))
            icons = window_icons(game.x.display, game.window)
        self.assertTrue(icons, "_NET_WM_ICON on the game's window")
        compared = 0
        for (width, height), pixels in sorted(icons.items()):
            path = os.path.join(ICON_DIR, "vorn_royale_%d.png" % width)
            if width != height or not os.path.exists(path):
                continue
            png = rgba_pixels(path)
            difference = icon_difference(pixels, png)
            shown = self.picture("window-icon-%d.png" % width)
            rgba = b"".join(bytes(((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24)) for p in pixels)
            save_rgba(shown, (width, height), rgba)
            print("windows start: the window's %dx%d icon (%s) differs from the game's by %.1f a channel"
                  % (width, height, shown, difference))
            self.assertLess(difference, ICON_TOLERANCE, "the %dx%d icon" % (width, height))
            compared += 1
        self.assertTrue(compared, "an icon of a size the game draws, among %s" % sorted(icons))


if __name__ == "__main__":
    unittest.main()
