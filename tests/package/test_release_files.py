"""The releases as a player downloads them: the checksums, the desktop entries and the metainfo as a desktop
reads them, and what each archive carries beside the program."""

import hashlib
import os
import shutil
import subprocess
import tarfile
import tempfile
import unittest
import zipfile

from checks import check_licence_and_notices
from release import (APP_ID, artefact, deb_name, dist_dir, portable_folder, tarball_name, version,
                     web_zip_name, windows_installer_name, windows_zip_name)

RT_ICON, RT_GROUP_ICON = 3, 14  # resource types of a Windows program's icon
# The Linux editions: each .deb's Debian architecture and its portable archive's machine name.
LINUX_EDITIONS = [("amd64", "x86_64"), ("arm64", "aarch64")]


def empty_folder(test, prefix):
    folder = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


def pe_resource_types(data):
    """The type ids at the root of a PE file's resource directory (its .rsrc section)."""
    pe = int.from_bytes(data[0x3C:0x40], "little")
    sections = int.from_bytes(data[pe + 6:pe + 8], "little")
    table = pe + 24 + int.from_bytes(data[pe + 20:pe + 22], "little")
    for i in range(sections):
        header = data[table + 40 * i:table + 40 * (i + 1)]
        if header[:8].rstrip(b"\0") == b".rsrc":
            root = int.from_bytes(header[20:24], "little")  # the section's offset in the file
            named = int.from_bytes(data[root + 12:root + 14], "little")
            by_id = int.from_bytes(data[root + 14:root + 16], "little")
            entries = root + 16 + 8 * named
            return {int.from_bytes(data[entries + 8 * k:entries + 8 * k + 4], "little") for k in range(by_id)}
    return set()


class ReleaseFiles(unittest.TestCase):
    def test_sha256sums_match_every_release_in_dist_and_name_them_all(self):
        listed = {}
        with open(artefact("SHA256SUMS")) as f:
            for line in f:
                digest, name = line.split()  # sha256sum's "DIGEST  NAME"
                listed[name] = digest
        for name, digest in listed.items():
            with open(artefact(name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest, name)
        present = set(os.listdir(dist_dir())) - {"SHA256SUMS"}
        self.assertEqual(set(listed), present, "every release in dist/ and only those")
        linux = {name for arch, machine in LINUX_EDITIONS for name in (deb_name(arch), tarball_name(machine))}
        self.assertLessEqual(linux | {windows_zip_name(), windows_installer_name(), web_zip_name()}, present)

    def test_desktop_entries_and_metainfo_validate_clean(self):
        for arch, machine in LINUX_EDITIONS:
            with self.subTest(arch):
                self.check_desktop_entries_and_metainfo(arch, machine)

    def check_desktop_entries_and_metainfo(self, arch, machine):
        installed = empty_folder(self, "vorn-deb-")
        subprocess.run(["dpkg-deb", "-x", artefact(deb_name(arch)), installed], check=True)
        portable = empty_folder(self, "vorn-tar-")
        with tarfile.open(artefact(tarball_name(machine))) as archive:
            archive.extractall(portable)
        entries = {"the .deb's": os.path.join(installed, "usr/share/applications", APP_ID + ".desktop"),
                   "the archive's": os.path.join(portable, portable_folder(machine), APP_ID + ".desktop")}
        for which, path in entries.items():
            result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
            self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""), which + " desktop entry")
        metainfo = os.path.join(installed, "usr/share/metainfo", APP_ID + ".metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        problems = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")]
        self.assertEqual(problems, [], "the metainfo's errors, warnings and infos")
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        for expected in ('<release version="%s"' % version(), "<project_license>Zlib</project_license>",
                         '<content_attribute id="violence-cartoon">'):
            self.assertIn(expected, text)

    def test_every_archive_carries_the_licence_and_the_notices_of_what_is_linked_in(self):
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "LICENSE")) as f:
            licence = f.read()
        for _, machine in LINUX_EDITIONS:
            folder = portable_folder(machine) + "/"
            with self.subTest(machine), tarfile.open(artefact(tarball_name(machine))) as archive:
                names = archive.getnames()
                self.assertEqual({name.split("/")[0] for name in names}, {folder.rstrip("/")}, "one folder")
                self.assertLessEqual({folder + name for name in ["vorn_royale", APP_ID + ".desktop",
                                                                 APP_ID + ".png", "LICENSE",
                                                                 "THIRD-PARTY-NOTICES.txt", "HOW-TO-RUN.txt"]},
                                     set(names))
                check_licence_and_notices(self, archive.extractfile(folder + "LICENSE").read().decode(), licence,
                                          archive.extractfile(folder + "THIRD-PARTY-NOTICES.txt").read().decode(),
                                          ("raylib", "desktop"), "the portable archive for " + machine)

        with zipfile.ZipFile(artefact(windows_zip_name())) as archive:
            self.assertEqual(sorted(archive.namelist()),
                             ["HOW-TO-RUN.txt", "LICENSE", "THIRD-PARTY-NOTICES.txt", "vorn_royale.exe"])
            check_licence_and_notices(self, archive.read("LICENSE").decode().replace("\r\n", "\n"), licence,
                                      archive.read("THIRD-PARTY-NOTICES.txt").decode(),
                                      ("raylib", "desktop", "windows runtime"), "the Windows zip")
            exe = archive.read("vorn_royale.exe")
        self.assertLessEqual({RT_ICON, RT_GROUP_ICON}, pe_resource_types(exe), "the .exe's icon for Explorer")


if __name__ == "__main__":
    unittest.main()
