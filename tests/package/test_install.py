"""The Linux releases as a player gets them: the .deb installed by apt-get, the game started by its desktop
entry's own Exec line, then the package purged with nothing of it left behind; and the portable archive unpacked
into an empty folder and its program started from there."""

import os
import shutil
import subprocess
import tarfile
import tempfile
import unittest

from policy import cannot_run
from release import APP_ID, PACKAGE, artefact, deb_name, desktop_exec, play_lobby_and_quit, tarball_name, version

APT_LOCK_WAIT = ["-o", "DPkg::Lock::Timeout=600"]  # another apt-get on the machine may hold the lock a while
DESKTOP_ENTRY = "/usr/share/applications/%s.desktop" % APP_ID
INSTALLED = ["/usr/games/vorn_royale", DESKTOP_ENTRY, "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
             "/usr/share/icons/hicolor/256x256/apps/%s.png" % APP_ID,
             "/usr/share/icons/hicolor/16x16/apps/%s.png" % APP_ID, "/usr/share/man/man6/vorn_royale.6.gz",
             "/usr/share/doc/%s/copyright" % PACKAGE, "/usr/share/doc/%s/changelog.gz" % PACKAGE]


DLOPENED = ["libx11-6", "libxrandr2", "libgl1"]  # opened by raylib's GLFW at run time, unseen by dpkg-shlibdeps


def as_root():
    """What runs a command as root here: nothing for root, sudo for a user allowed to use it without a password
    prompt (`sudo -n`: a test cannot answer one); through cannot_run for anyone else. The non-interactive front
    end goes through env, past sudo's reset of the environment."""
    if os.geteuid() == 0:
        return ["env", "DEBIAN_FRONTEND=noninteractive"]
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        return ["sudo", "-n", "env", "DEBIAN_FRONTEND=noninteractive"]
    cannot_run("installing a package needs root, or sudo without a password prompt",
               "run the package tests as root, or as a user whom sudo lets in without a prompt (or after "
               "`sudo -v` within sudo's time-out)")


def apt_get(*args):
    result = subprocess.run([*as_root(), "apt-get", *APT_LOCK_WAIT, "-y", "-q", *args], capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise AssertionError("apt-get %s failed: %s" % (" ".join(args), result.stdout + result.stderr))


def package_status():
    result = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", PACKAGE], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else "not-installed"


class DebianPackage(unittest.TestCase):
    def setUp(self):
        self.deb = os.path.abspath(artefact(deb_name()))
        as_root()  # ends the test here when nothing can run apt-get as root

    def test_installs_starts_from_its_desktop_entry_and_purges_without_a_trace(self):
        self.addCleanup(lambda: package_status() == "not-installed" or apt_get("purge", PACKAGE))
        apt_get("install", "--no-install-recommends", self.deb)
        self.assertEqual(package_status(), "installed")
        listed = subprocess.run(["dpkg", "-L", PACKAGE], capture_output=True, text=True, check=True).stdout
        files = [path for path in listed.splitlines() if os.path.isfile(path)]
        self.assertLessEqual(set(INSTALLED), set(files), "what the package installs")
        version_field = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE], capture_output=True,
                                       text=True, check=True).stdout
        self.assertEqual(version_field, version())
        depends = subprocess.run(["dpkg-query", "-W", "-f=${Depends}", PACKAGE], capture_output=True, text=True,
                                 check=True).stdout
        for library in DLOPENED:
            self.assertIn(library, depends, "a library the game opens at run time")

        command = desktop_exec(DESKTOP_ENTRY)
        self.assertEqual(command, ["/usr/games/vorn_royale"])
        play_lobby_and_quit(self, command, "/usr/share/doc/%s/copyright" % PACKAGE)

        apt_get("purge", PACKAGE)
        self.assertEqual(package_status(), "not-installed")
        self.assertEqual([path for path in files if os.path.lexists(path)], [], "files left after the purge")
        self.assertFalse(os.path.exists("/usr/share/doc/" + PACKAGE))


class PortableArchive(unittest.TestCase):
    def test_unpacked_into_an_empty_folder_its_program_starts_from_there(self):
        folder = tempfile.mkdtemp(prefix="vorn-portable-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        with tarfile.open(artefact(tarball_name())) as archive:
            archive.extractall(folder)
        top = tarball_name().removesuffix(".tar.gz")  # the archive's one folder bears its name
        self.assertEqual(os.listdir(folder), [top])
        program = os.path.join(folder, top, "vorn_royale")
        self.assertTrue(os.access(program, os.X_OK), "the program is executable as unpacked")
        self.assertEqual(desktop_exec(os.path.join(folder, top, APP_ID + ".desktop")), ["vorn_royale"])
        play_lobby_and_quit(self, [program], os.path.join(folder, top, "THIRD-PARTY-NOTICES.txt"))


if __name__ == "__main__":
    unittest.main()
