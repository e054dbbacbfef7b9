"""The Windows edition's installer under Wine, as a player uses it: a silent install puts the game, its Start menu
shortcut and its entry under "Installed apps" in place, for this user only; installing again leaves nothing twice;
the game started through the shortcut's target opens the lobby and its close button ends it with status 0; the
silent uninstall leaves no file, folder, shortcut or key of ours.

Runs in a Wine prefix of its own, a fresh copy of the kept one."""

import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from edition import windows_edition
from testkit.layout import WIDTH, close_button_point, lobby_shown
from testkit.servers import XServer
from testkit.wine import (WINDOW_SECONDS, WINE, WINESERVER, WINESERVER_WAIT_SECONDS, close_until_exit, end_prefix,
                          fresh_prefix, game_under_wine, wine_env)

HERE = os.path.dirname(os.path.abspath(__file__))

GAME_NAME = "VORN ROYALE"
GAME_ICON = os.path.join(HERE, "..", "..", "packaging", "windows", "vorn_royale.ico")
INSTALLED_FILES = {"vorn_royale.exe", "LICENSE", "THIRD-PARTY-NOTICES.txt", "uninstall.exe"}
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PUBLISHER = "the VORN ROYALE developers"
NSIS_UNINSTALLER_COPY = re.compile(r"Temp/~nsu\d+\.tmp(/|$)")
RUN_SECONDS = 300  # an install or an uninstall under Wine, on a loaded machine


def shortcut_target(path):
    """The target path and the icon location of a Windows shortcut (.lnk), read from its LinkInfo and its strings."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    has_id_list, has_link_info, unicode = flags & 0x1, flags & 0x2, flags & 0x80
    pos = 0x4C  # the header's size
    if has_id_list:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if has_link_info:
        size, header_size, info_flags, _, base_offset = struct.unpack_from("<IIIII", data, pos)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            if header_size >= 0x24:
                unicode_offset = struct.unpack_from("<I", data, pos + 0x1C)[0]
                start = pos + unicode_offset
                end = start
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                start = pos + base_offset
                target = data[start:data.index(b"\0", start)].decode("latin-1")  # the ANSI path; ours is ASCII
        pos += size
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if unicode else 1
            raw = data[pos + 2:pos + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")  # Wine counts a NUL
            pos += 2 + count * width
    return target, strings.get("icon")


class WindowsInstaller(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.exe = windows_edition()
        cls.installer = os.environ.get("VORN_WINDOWS_INSTALLER", "")
        if not os.path.exists(cls.installer):
            raise AssertionError("no installer at %r: scripts/build-windows builds it" % cls.installer)
        cls.workdir = tempfile.mkdtemp(prefix="vorn-windows-installer-")
        cls.prefix = fresh_prefix(cls.workdir)

    @classmethod
    def tearDownClass(cls):
        end_prefix(cls.prefix)
        shutil.rmtree(cls.workdir, ignore_errors=True)

    # ---- Wine ----

    def wine(self, *args, display):
        """Runs a program under Wine and waits until every process of the prefix has ended (NSIS's uninstaller
        runs a copy of itself and leaves at once); returns its status, its output and the seconds it took."""
        env = dict(os.environ, DISPLAY=display, HOME=self.workdir, **wine_env(self.prefix))
        started = time.monotonic()
        done = subprocess.run([WINE, *args], env=env, capture_output=True, text=True, timeout=RUN_SECONDS)
        subprocess.run([WINESERVER, "--wait"], env=env, timeout=WINESERVER_WAIT_SECONDS, check=True)
        return done.returncode, done.stdout, time.monotonic() - started

    def uninstall_values(self, display):
        """The values of our uninstall key, {name: (type, data)}, and the names of every key beside it."""
        status, out, _ = self.wine("reg", "query", UNINSTALL_KEY, "/s", display=display)
        values, keys, key = {}, [], None
        for line in out.splitlines():
            if line.startswith("HKEY_"):
                key = line.strip()
                keys.append(key.rsplit("\\", 1)[1])
            elif line.strip() and key and key.endswith("\\" + GAME_NAME):
                name, kind, data = (line.strip().split(None, 2) + [""])[:3]
                values[name] = (kind, data)
        return values, keys

    # ---- the prefix ----

    def user_folder(self):
        users = [path for path in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                 if os.path.basename(path) != "Public"]
        self.assertEqual(len(users), 1, "one user in the prefix")
        return users[0]

    def files_of_user(self):
        """Every file and folder under the user's folder, relative to it."""
        root = self.user_folder()
        found = set()
        for folder, dirs, files in os.walk(root):
            for name in dirs + files:
                found.add(os.path.relpath(os.path.join(folder, name), root))
        return found

    def assertCarriesIconAndVersion(self, program):
        """Every image of the game's icon is in `program` as it is in the .ico (a Windows icon resource holds them
        unchanged), and so is the version resource's ProductVersion, the project's version."""
        with open(program, "rb") as f:
            data = f.read()
        with open(GAME_ICON, "rb") as f:
            icon = f.read()
        count = struct.unpack_from("<H", icon, 4)[0]
        for entry in range(count):
            size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
            self.assertIn(icon[offset:offset + size], data, "image %d of the icon in %s" % (entry, program))
        version = os.environ["VORN_RELEASE_VERSION"]
        self.assertRegex(data, re.escape("ProductVersion\0".encode("utf-16-le")) + rb"(?:\0\0)*"
                         + re.escape((version + "\0").encode("utf-16-le")), "the version resource of " + program)

    def test_installs_runs_and_uninstalls_leaving_nothing(self):
        x = XServer(self.workdir)
        self.addCleanup(x.stop)
        self.addCleanup(end_prefix, self.prefix)
        user = self.user_folder()
        before = self.files_of_user()
        _, keys_before = self.uninstall_values(x.display)

        install_dir = os.path.join(user, "AppData", "Local", "Programs", GAME_NAME)
        start_menu = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")
        shortcut = os.path.join(start_menu, GAME_NAME + ".lnk")
        installed_dir_windows = "C:\\users\\%s\\AppData\\Local\\Programs\\%s" % (os.path.basename(user), GAME_NAME)
        installed_exe_windows = installed_dir_windows + "\\vorn_royale.exe"

        # The first install, then the same again over it: the second must leave everything as the first did.
        results = []
        for _ in range(2):
            status, _, seconds = self.wine(self.installer, "/S", display=x.display)
            self.assertEqual(status, 0, "the silent install's status")
            results.append((self.files_of_user(), self.uninstall_values(x.display), seconds))
        (files, (values, keys), install_seconds), (files_again, (values_again, keys_again), _) = results
        print("windows installer: a silent install took %.1f s under Wine" % install_seconds)
        self.assertEqual(files_again, files, "the files after installing twice")
        self.assertEqual((values_again, keys_again), (values, keys), "the uninstall entry after installing twice")

        self.assertEqual(set(os.listdir(install_dir)), INSTALLED_FILES)
        with open(self.exe, "rb") as built, open(os.path.join(install_dir, "vorn_royale.exe"), "rb") as installed:
            self.assertEqual(installed.read(), built.read(), "the installed .exe")
        for program in (self.installer, os.path.join(install_dir, "uninstall.exe")):
            self.assertCarriesIconAndVersion(program)
        self.assertTrue(os.path.isfile(shortcut), "the Start menu shortcut")
        self.assertFalse(glob.glob(os.path.join(user, "Desktop", "*.lnk")), "no desktop shortcut unless ticked")
        target, icon = shortcut_target(shortcut)
        self.assertEqual(target.lower(), installed_exe_windows.lower(), "the shortcut's target")
        self.assertEqual(icon.lower(), installed_exe_windows.lower(), "the shortcut's icon")

        self.assertEqual(keys.count(GAME_NAME), 1, "one uninstall entry of ours among %s" % keys)
        size_kib = sum(os.path.getsize(os.path.join(install_dir, name)) for name in INSTALLED_FILES
                       if name != "uninstall.exe") // 1024
        uninstaller = '"%s\\uninstall.exe"' % installed_dir_windows
        expected = {"DisplayName": ("REG_SZ", GAME_NAME),
                    "DisplayVersion": ("REG_SZ", os.environ["VORN_RELEASE_VERSION"]),
                    "Publisher": ("REG_SZ", PUBLISHER),
                    "DisplayIcon": ("REG_SZ", installed_exe_windows + ",0"),
                    "InstallLocation": ("REG_SZ", installed_dir_windows),
                    "UninstallString": ("REG_SZ", uninstaller),
                    "QuietUninstallString": ("REG_SZ", uninstaller + " /S"),
                    "NoModify": ("REG_DWORD", "0x1"),
                    "NoRepair": ("REG_DWORD", "0x1")}
        estimated = values.pop("EstimatedSize", ("", "0"))
        self.assertEqual({name: (kind, data.lower()) for name, (kind, data) in values.items()},
                         {name: (kind, data.lower()) for name, (kind, data) in expected.items()})
        self.assertEqual(estimated[0], "REG_DWORD")
        self.assertAlmostEqual(int(estimated[1], 16), size_kib, delta=4, msg="EstimatedSize, in KiB")

        # The game as the shortcut starts it: the lobby, then the close button ends it with status 0.
        with game_under_wine(self.exe, self.prefix, program=target) as game:
            game.wait_for(lobby_shown, timeout=WINDOW_SECONDS, message="the lobby")
            status = close_until_exit(game, close_button_point(WIDTH))
            self.assertEqual(status, 0, "the exit status after a click on the close button")
        end_prefix(self.prefix)

        status, _, uninstall_seconds = self.wine(os.path.join(install_dir, "uninstall.exe"), "/S", display=x.display)
        print("windows installer: a silent uninstall took %.1f s under Wine" % uninstall_seconds)
        self.assertEqual(status, 0, "the silent uninstall's status")
        values_after, keys_after = self.uninstall_values(x.display)
        self.assertEqual(values_after, {}, "our uninstall entry after the uninstall")
        self.assertEqual(keys_after, keys_before, "the uninstall entries after the uninstall")
        self.assertFalse(os.path.exists(install_dir), "the install folder after the uninstall")
        # NSIS's uninstaller runs from a copy of itself in the temporary folder, which cannot delete itself: left
        # to Windows' clean-up of that folder, as every NSIS uninstaller leaves it.
        left = {path for path in self.files_of_user() - before if not NSIS_UNINSTALLER_COPY.match(path)}
        self.assertEqual(left, set(), "files left by the install after the uninstall")

    def test_installs_into_the_folder_given_by_d_and_uninstalls_from_there(self):
        x = XServer(self.workdir)
        self.addCleanup(x.stop)
        self.addCleanup(end_prefix, self.prefix)
        # A folder whose parent exists, so that none is made above it; without a space, since Wine quotes an
        # argument with spaces, and NSIS takes /D= only unquoted (a player types it so, last on the line).
        chosen_windows = "C:\\VornRoyaleElsewhere"
        chosen = os.path.join(self.prefix, "drive_c", "VornRoyaleElsewhere")
        status, _, _ = self.wine(self.installer, "/S", "/D=" + chosen_windows, display=x.display)
        self.assertEqual(status, 0, "the silent install's status")
        self.assertEqual(set(os.listdir(chosen)), INSTALLED_FILES)
        values, _ = self.uninstall_values(x.display)
        self.assertEqual(values["InstallLocation"], ("REG_SZ", chosen_windows))
        self.assertEqual(values["QuietUninstallString"], ("REG_SZ", '"%s\\uninstall.exe" /S' % chosen_windows))

        status, _, _ = self.wine(os.path.join(chosen, "uninstall.exe"), "/S", display=x.display)
        self.assertEqual(status, 0, "the silent uninstall's status")
        self.assertFalse(os.path.exists(chosen), "the chosen folder after the uninstall")
        self.assertEqual(self.uninstall_values(x.display)[0], {}, "our uninstall entry after the uninstall")


if __name__ == "__main__":
    unittest.main()
