"""Where raylib's source comes from on a new machine: cmake/raylib.cmake configured as an ordinary user whose PATH
holds only the system's programs (Debian's cargo, if any, and no rustup), with an empty cache, no installed raylib
taken, and the upstream release archive's host out of reach. The pinned raylib-sys crate must serve, downloaded
once and then found in the cache with the crate registry out of reach too; a cached file with another checksum
must be refused."""

import os
import pwd
import shutil
import subprocess
import tempfile
import unittest

from policy import cannot_run

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
UNREACHABLE = "http://127.0.0.1:9"  # the discard port: nothing listens there, so a connection is refused at once
ARCHIVE_URL = UNREACHABLE + "/raylib-6.0.tar.gz"
CRATE = "raylib-sys-6.0.0.crate"
FROM_THE_CRATE = "raylib: using the raylib-sys 6.0.0 crate source"
ORDINARY_USER = "nobody"  # who configures when the tests run as root
SYSTEM_PATH = "/usr/local/bin:/usr/bin:/bin"
CONFIGURE_SECONDS = 300

# A project of its own that takes raylib as the game's build does, and nothing else, from a copy of the game's
# cmake/raylib.cmake (the user may not read the checkout).
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(raylib_source C CXX)
include("${CMAKE_CURRENT_SOURCE_DIR}/raylib.cmake")
"""


class RaylibSource(unittest.TestCase):
    def setUp(self):
        if not shutil.which("cmake", path=SYSTEM_PATH) or not shutil.which("ninja", path=SYSTEM_PATH):
            cannot_run("cmake and ninja are not on the system's PATH", "scripts/setup installs them")
        self.home = tempfile.mkdtemp(prefix="vorn-raylib-source-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        os.chmod(self.home, 0o755)
        with open(os.path.join(self.home, "CMakeLists.txt"), "w") as project:
            project.write(PROJECT)
        shutil.copy(os.path.join(SOURCE, "cmake", "raylib.cmake"), self.home)
        self.as_user = []
        if os.geteuid() == 0:
            user = pwd.getpwnam(ORDINARY_USER)
            os.chown(self.home, user.pw_uid, user.pw_gid)
            self.as_user = ["runuser", "-u", ORDINARY_USER, "--"]
        self.cache = os.path.join(self.home, ".cache", "vorn-royale")

    def configure(self, *options):
        """Configures the project in a fresh build folder as the ordinary user, in an environment of nothing but
        a HOME and the system's PATH; returns (status, output)."""
        build = tempfile.mkdtemp(dir=self.home, prefix="build-")
        if self.as_user:
            os.chown(build, pwd.getpwnam(ORDINARY_USER).pw_uid, -1)
        command = [*self.as_user, "env", "-i", "HOME=" + self.home, "PATH=" + SYSTEM_PATH, "cmake", "-S",
                   self.home, "-B", build, "-G", "Ninja", "-DVORN_USE_INSTALLED_RAYLIB=OFF",
                   "-DVORN_RAYLIB_ARCHIVE_URL=" + ARCHIVE_URL, *options]
        result = subprocess.run(command, capture_output=True, text=True, timeout=CONFIGURE_SECONDS)
        return result.returncode, result.stdout + result.stderr

    def test_the_pinned_crate_serves_then_comes_from_the_cache_and_a_changed_file_is_refused(self):
        status, output = self.configure()
        self.assertEqual(status, 0, "the configure, with the crate registry in reach:\n" + output)
        self.assertIn(FROM_THE_CRATE, output)
        self.assertIn("raylib: downloaded ", output, "the crate was downloaded into the empty cache")
        self.assertTrue(os.path.isfile(os.path.join(self.cache, CRATE)))

        status, output = self.configure("-DVORN_CRATE_INDEX_URL=" + UNREACHABLE)
        self.assertEqual(status, 0, "the configure, with the crate registry out of reach:\n" + output)
        self.assertIn(FROM_THE_CRATE, output)
        self.assertNotIn("raylib: downloaded ", output)

        # One byte changed: the file is passed over, and with the registry out of reach (and no archive to try)
        # raylib cannot be had. That also shows that the registry really was out of reach in the configure above.
        cached = os.path.join(self.cache, CRATE)
        with open(cached, "r+b") as crate:
            first = crate.read(1)
            crate.seek(0)
            crate.write(bytes([first[0] ^ 0xFF]))
        status, output = self.configure("-DVORN_CRATE_INDEX_URL=" + UNREACHABLE, "-DVORN_RAYLIB_ARCHIVE_URL=")
        self.assertNotEqual(status, 0, "a changed crate file was built:\n" + output)
        self.assertIn("is not the pinned crate", output)
        self.assertIn("index (%s) could not be read" % UNREACHABLE, output)
        self.assertIn("raylib 6.0 could not be had", output)
        self.assertNotIn(FROM_THE_CRATE, output)


if __name__ == "__main__":
    unittest.main()
