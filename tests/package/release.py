"""Where the package tests find the releases that scripts/package leaves in dist/, and what they share."""

import os
import shlex
import subprocess

from checks import check_raylib_as_named
from harness import GameSession
from policy import cannot_run
from testkit.game import WINDOW_TITLE
from testkit.layout import DEPLOY_FILL_POINT, DEPLOY_GREEN, HEIGHT, WIDTH, close_button_point

APP_ID = "org.vornroyale.VornRoyale"
PACKAGE = "vorn-royale"


def version():
    value = os.environ.get("VORN_RELEASE_VERSION")
    if not value:
        cannot_run("VORN_RELEASE_VERSION is not set", "run the package tests through CTest")
    return value


def dist_dir():
    return os.environ.get("VORN_DIST") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                        "dist")


def artefact(name):
    """The path of dist/NAME; fails, naming the script that makes it, when it is not there."""
    path = os.path.join(dist_dir(), name)
    if not os.path.isfile(path):
        raise AssertionError("no %s: scripts/package builds the releases into dist/" % os.path.abspath(path))
    return path


def deb_name(arch=None):
    """The .deb of `arch` (a Debian architecture: amd64, arm64), this machine's unless given."""
    if arch is None:
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
    return "%s_%s_%s.deb" % (PACKAGE, version(), arch)


def portable_folder(machine="x86_64"):
    """The portable archive's one folder for `machine` (as `uname -m` names it: x86_64, aarch64)."""
    return "vorn_royale-%s-linux-%s" % (version(), machine)


def tarball_name(machine="x86_64"):
    return portable_folder(machine) + ".tar.gz"


def windows_zip_name():
    return "vorn_royale-%s-windows.zip" % version()


def windows_installer_name():
    return "vorn_royale-%s-windows-setup.exe" % version()


def web_zip_name():
    return "vorn_royale-%s-web.zip" % version()


def desktop_exec(desktop_path):
    """The command line of a desktop entry's Exec key, field codes (%f, %U, ...) left out."""
    with open(desktop_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    group = None
    for line in lines:
        if line.startswith("["):
            group = line.strip()
        elif group == "[Desktop Entry]" and line.startswith("Exec="):
            return [arg for arg in shlex.split(line[len("Exec="):]) if not (len(arg) == 2 and arg[0] == "%")]
    raise AssertionError("no Exec key in " + desktop_path)


def play_lobby_and_quit(test, command, notices_path):
    """Starts the game with `command`, sees the lobby in its exact title and size, and quits with the close
    button, which must end it with status 0; the game must have logged the raylib that its edition's notices
    (`notices_path`) name."""
    with GameSession(binary=command[0], command=command) as game:
        test.assertEqual(game.title(), WINDOW_TITLE)
        test.assertEqual(game.geometry(), (WIDTH, HEIGHT))
        game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN, timeout=30)
        game.click_that_may_quit(*close_button_point(WIDTH))
        test.assertEqual(game.wait_exit(), 0, "the exit status after a click on the close button")
        with open(notices_path, encoding="utf-8") as f:
            check_raylib_as_named(test, game, f.read(), notices_path)
