"""The web edition's zip, as scripts/build-web leaves it in build-web/: the page with the game's licence and the
notices of everything the .js and .wasm carry (raylib and its libraries, emscripten's runtime)."""

import glob
import os
import unittest
import zipfile

from checks import check_licence_and_notices

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get("VORN_WEB_BUILD") or os.path.join(HERE, "..", "..", "build-web")
ROOT = os.path.join(HERE, "..", "..")


class WebZip(unittest.TestCase):
    def test_the_zip_carries_the_page_the_licence_and_the_notices_of_raylib_and_emscripten(self):
        zips = glob.glob(os.path.join(BUILD, "vorn_royale-*-web.zip"))
        self.assertEqual(len(zips), 1, "one web zip in %s: scripts/build-web makes it" % os.path.abspath(BUILD))
        with zipfile.ZipFile(zips[0]) as archive:
            self.assertEqual(sorted(archive.namelist()), ["LICENSE", "THIRD-PARTY-NOTICES.txt", "index.html",
                                                          "vorn_royale.js", "vorn_royale.wasm"])
            licence = archive.read("LICENSE").decode()
            notices = archive.read("THIRD-PARTY-NOTICES.txt").decode()
        with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
            check_licence_and_notices(self, licence, f.read(), notices, ("raylib", "web"), "the web zip")
        # Every licence that a paragraph names has its text in the notices, in a paragraph of its own.
        named = {line.split(":", 1)[1].strip() for line in notices.splitlines() if line.startswith("License:")}
        for name in named:
            for single in name.split(" or "):
                self.assertIn("\nLicense: %s\n " % single, notices, "the text of " + single)


if __name__ == "__main__":
    unittest.main()
