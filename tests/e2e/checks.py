"""Checks that tests of more than one edition make alike: the lobby's layout, the operative's face, the
licence and notices a release carries, and the raylib those notices name."""

import re

from testkit.layout import (BACKDROP, BACKDROP_AREAS, DEPLOY_AREA, DEPLOY_GREEN, DEPLOY_RECT_EDGES, HAIR, HEAD_BOX,
                            SKIN, hair_below_skin)

FACE_PIXELS = 300  # skin and hair each fill more of the lobby operative's head than this at any turn

# The paragraphs of THIRD-PARTY-NOTICES.txt ("Files: ...") that each release must carry: what its program links in.
NOTICES = {
    "raylib": ["raylib/*", "raylib/src/external/glfw/*"],
    "desktop": ["raylib/src/external/miniaudio.h"],
    "windows runtime": ["mingw-w64/mingw-w64-crt/*", "mingw-w64/mingw-w64-libraries/winpthreads/*",
                        "gcc/libgcc/*"],
    "web": ["emscripten/*", "emscripten/system/lib/libc/musl/*"],
}


def check_lobby_layout(test, lobby):
    """Fails `test` unless the lobby screenshot `lobby` (a 1280 x 720 window) shows DEPLOY's fill where it belongs
    and nothing but the backdrop where no button or operative is."""
    test.assertEqual(lobby.bounds(DEPLOY_GREEN, DEPLOY_AREA), DEPLOY_RECT_EDGES, "the DEPLOY fill")
    for name, box in BACKDROP_AREAS.items():
        test.assertEqual(lobby.count(BACKDROP, box), box[2] * box[3], "the backdrop " + name)


def check_face(test, image, shot):
    """Fails `test` unless the lobby operative's head in `image` (screenshot number `shot`) shows its face and its
    hair, with no hair below the skin."""
    test.assertGreater(image.count(SKIN, HEAD_BOX, tolerance=6), FACE_PIXELS, "the face, shot %d" % shot)
    test.assertGreater(image.count(HAIR, HEAD_BOX, tolerance=6), FACE_PIXELS, "the hair, shot %d" % shot)
    test.assertEqual(hair_below_skin(image), [], "columns with hair below the skin, shot %d" % shot)


def check_licence_and_notices(test, licence, expected_licence, notices, kinds, where):
    """Fails `test` unless the release's LICENSE text `licence` is the game's (`expected_licence`) and its
    THIRD-PARTY-NOTICES.txt text `notices` has a paragraph for every library of NOTICES[kind] for each of `kinds`;
    `where` names the release."""
    test.assertEqual(licence, expected_licence, "the licence in " + where)
    for kind in kinds:
        for library in NOTICES[kind]:
            test.assertIn("Files: " + library, notices, "the notices in " + where)


def check_raylib_as_named(test, game, notices, where):
    """Fails `test` unless the ended `game` logged the raylib version that the notices text `notices` of its
    edition (`where`) names as the one its program is built from."""
    named = re.search(r"links raylib statically, with the libraries that raylib\s+carries in its source: "
                      r"raylib (\S+),", notices)
    test.assertIsNotNone(named, "the raylib the notices of %s name" % where)
    test.assertEqual(game.raylib_version(), named.group(1), "the raylib %s logs as it starts" % where)
