"""The arm64 Linux edition as a player of a Raspberry Pi 4 or 5 or an ARM laptop gets it: the .deb's metadata and
files, and its portable archive played through qemu-aarch64-static on this machine, with the arm64 libraries
the package depends on (multiarch, beside the native ones; this machine registers no binfmt_misc handler, so the
emulator is named). The lobby shows, a MAP click changes the map, DEPLOY starts a match, a shot is heard on the
null sink, and the close button, with the cursor freed by the studio, ends the game with status 0.

Everything runs emulated, Mesa's software renderer too: a frame takes far longer than natively, so every press
is held for several frames and the test prints how long each step took. Mesa's llvmpipe compiles its shaders
to arm64 code at run time, and that code crashes under Debian 12's qemu-user (a segmentation fault in its
rasterizer threads, with qemu's default CPU model and with a Cortex-A72's and an A76's alike, while the same game
and driver run natively on x86-64): the emulated game draws through Mesa's softpipe, which interprets them."""

import io
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import time
import unittest

from checks import check_raylib_as_named
from harness import GameSession
from policy import cannot_run
from release import APP_ID, PACKAGE, artefact, deb_name, portable_folder, tarball_name, version
from testkit.game import WINDOW_TITLE
from testkit.images import near
from testkit.layout import (BLUE, DEPLOY_FILL_POINT, DEPLOY_GREEN, HEIGHT, IN_STUDIO_PANEL, MAP_LABEL, ON_DEPLOY,
                            ON_MAP, STUDIO_PANEL, WIDTH, close_button_point, lobby_shown)
from testkit.timing import until_seen

QEMU = "qemu-aarch64-static"
ELF_MACHINE_AARCH64 = 183  # e_machine of an arm64 program
# The same files as the x86-64 package installs (tests/package/test_install.py), here read off the .deb.
INSTALLED = ["./usr/games/vorn_royale", "./usr/share/applications/%s.desktop" % APP_ID,
             "./usr/share/metainfo/%s.metainfo.xml" % APP_ID, "./usr/share/icons/hicolor/256x256/apps/%s.png" % APP_ID,
             "./usr/share/icons/hicolor/16x16/apps/%s.png" % APP_ID, "./usr/share/man/man6/vorn_royale.6.gz",
             "./usr/share/doc/%s/copyright" % PACKAGE, "./usr/share/doc/%s/changelog.gz" % PACKAGE]
DLOPENED = ["libx11-6", "libxrandr2", "libgl1"]  # opened by raylib's GLFW at run time, unseen by dpkg-shlibdeps

# Emulated, the lobby takes seconds to show and a frame a good part of a second: presses are held for several
# frames, and every wait is long.
START_SECONDS = 240
STEP_SECONDS = 300
PRESS_SECONDS = 8.0
FRAME_SECONDS = 4.0
FPS_SAMPLE_SECONDS = 20
CLOSE_TRIES = 3
CLOSE_HOLD_SECONDS = 20.0  # once, a click held 8 s did not end the game within 300 s; frames over a match are slow
QUIET_PEAK = 500  # of 32767: the null sink's silence
SHOT_PEAK = 5000  # a gunshot's loudest samples reach far above it
OPERATIVE_BOX = (500, 220, 280, 380)  # x, y, w, h: the lobby operative, arms and backpack, at any turn
EMULATED_MESA = {"GALLIUM_DRIVER": "softpipe"}  # not llvmpipe: see above
# When set, the folder where the play-through leaves what it saw: the lobby, the match and the studio, as PNG.
SHOTS_DIR = os.environ.get("VORN_ARM64_SCREENSHOTS")


def peak(samples):
    return max((abs(s) for s in samples), default=0)


def deb_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True, text=True, check=True).stdout.strip()


def depended_packages(depends):
    """The alternatives of each entry of a Depends field, without their versions: [[name, ...], ...]."""
    return [[re.sub(r"\s*\(.*\)", "", alternative).strip() for alternative in entry.split("|")]
            for entry in depends.split(",") if entry.strip()]


def installed_for_arm64(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package + ":arm64"],
                            capture_output=True, text=True)
    return result.returncode == 0 and result.stdout.strip() == "installed"


def elf_machine(data):
    return int.from_bytes(data[18:20], "little")


class EmulatedSession(GameSession):
    """The game under the emulator: presses held for several of its slow frames."""

    press_seconds = PRESS_SECONDS
    key_seconds = PRESS_SECONDS

    def wait_frames(self, count=3, frame_seconds=FRAME_SECONDS):
        time.sleep(count * frame_seconds)


def frames_seen(game, seconds):
    """How many times the lobby operative, who turns in every frame, changed between screenshots taken as fast as
    they come for `seconds`: the frames the game showed, or fewer when two fall between screenshots."""
    changes = 0
    previous = game.screenshot().region(OPERATIVE_BOX)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        current = game.screenshot().region(OPERATIVE_BOX)
        changes += current != previous
        previous = current
    return changes


def keep(game, name):
    if SHOTS_DIR:
        os.makedirs(SHOTS_DIR, exist_ok=True)
        game.screenshot(save_as=os.path.join(SHOTS_DIR, "arm64-%s.png" % name))


def close_until_exit(game):
    """Clicks the close button, held longer than a match frame takes emulated, until the game ends (a few tries:
    a press that falls between two of its input samples is not seen); returns its exit status."""
    return until_seen(lambda: game.click_that_may_quit(*close_button_point(WIDTH), hold=CLOSE_HOLD_SECONDS),
                      lambda: game.wait_exit(timeout=STEP_SECONDS / CLOSE_TRIES), "the game's end after a click on "
                      "the close button", tries=CLOSE_TRIES)


class Arm64Package(unittest.TestCase):
    def test_the_deb_is_arm64_installs_what_the_x86_64_one_does_and_names_the_libraries_it_opens(self):
        deb = artefact(deb_name("arm64"))
        self.assertEqual(deb_field(deb, "Architecture"), "arm64")
        self.assertEqual(deb_field(deb, "Package"), PACKAGE)
        self.assertEqual(deb_field(deb, "Version"), version())
        depends = deb_field(deb, "Depends")
        for library in DLOPENED:
            self.assertIn(library, depends, "a library the game opens at run time")
        listed = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, text=True,
                                check=True).stdout
        files = {line.split()[-1] for line in listed.splitlines() if line.startswith("-")}
        self.assertLessEqual(set(INSTALLED), files, "what the package installs")
        program = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(program)) as archive:
            elf = archive.extractfile("./usr/games/vorn_royale").read(64)
        self.assertEqual(elf[:4], b"\x7fELF")
        self.assertEqual(elf_machine(elf), ELF_MACHINE_AARCH64, "an arm64 program")


class Arm64PlayThrough(unittest.TestCase):
    def setUp(self):
        if not shutil.which(QEMU):
            cannot_run("no %s on the PATH" % QEMU, "scripts/package installs it (Debian package qemu-user-static)")
        missing = [" | ".join(alternatives) for alternatives in
                   depended_packages(deb_field(artefact(deb_name("arm64")), "Depends"))
                   if not any(installed_for_arm64(name) for name in alternatives)]
        if missing:
            cannot_run("the arm64 libraries the package depends on are not installed: " + ", ".join(missing),
                       "scripts/package installs them (scripts/lib/packages.sh, VORN_ARM64_PACKAGES)")

    def test_plays_emulated_from_the_lobby_to_a_shot_and_ends_on_the_close_button(self):
        folder = tempfile.mkdtemp(prefix="vorn-arm64-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        with tarfile.open(artefact(tarball_name("aarch64"))) as archive:
            archive.extractall(folder)
        program = os.path.join(folder, portable_folder("aarch64"), "vorn_royale")
        with open(program, "rb") as f:
            self.assertEqual(elf_machine(f.read(64)), ELF_MACHINE_AARCH64, "an arm64 program")

        started = time.monotonic()
        times = {}
        with EmulatedSession(binary=program, command=[QEMU, "-L", "/", program], env=EMULATED_MESA,
                             window_timeout=START_SECONDS) as game:
            times["window"] = time.monotonic() - started
            self.assertEqual(game.title(), WINDOW_TITLE)
            self.assertEqual(game.geometry(), (WIDTH, HEIGHT))
            lobby = game.wait_for(lobby_shown, timeout=START_SECONDS, message="the lobby")
            times["lobby"] = time.monotonic() - started
            fps = frames_seen(game, FPS_SAMPLE_SECONDS) / FPS_SAMPLE_SECONDS
            keep(game, "lobby")
            print("arm64: lobby after %.1f s, %.2f lobby frames seen a second" % (times["lobby"], fps), flush=True)
            self.assertGreater(fps, 0, "the lobby operative turns: frames keep coming")

            game.start_listening()
            time.sleep(2)
            quiet = game.stop_listening()  # the lobby is silent

            step = time.monotonic()
            game.click(*ON_MAP)
            game.wait_for(lambda img: img.region(MAP_LABEL) != lobby.region(MAP_LABEL), STEP_SECONDS,
                          "the map's name to change after a MAP click")
            times["map click"] = time.monotonic() - step

            step = time.monotonic()
            game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN, timeout=STEP_SECONDS)
            game.click(*ON_DEPLOY)
            keep(game, "deploy")
            game.wait_for_pixel(WIDTH // 2, HEIGHT // 2, BLUE, timeout=STEP_SECONDS, tolerance=8)  # the crosshair
            times["deploy"] = time.monotonic() - step

            # Look up past the aim cone so that no hit sound mixes with the shots, then fire.
            step = time.monotonic()
            game.move_mouse_by(0, -240, 4)
            game.start_listening()
            with game.holding_mouse():
                time.sleep(6 * FRAME_SECONDS)
            heard = game.stop_listening()
            times["shots"] = time.monotonic() - step
            keep(game, "match")
            # A few frames, so a few shots, in the whole recording: their peaks, not its mean, stand out.
            self.assertLess(peak(quiet), QUIET_PEAK, "silence before the trigger is pulled")
            self.assertGreater(peak(heard), SHOT_PEAK, "a gunshot well above silence")

            step = time.monotonic()
            game.key("o")
            game.wait_for(lambda img: near(img.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, 12), STEP_SECONDS,
                          "the studio after O")
            keep(game, "studio")
            self.assertEqual(close_until_exit(game), 0, "the exit status after the close button")
            times["studio and close"] = time.monotonic() - step
            with open(os.path.join(folder, portable_folder("aarch64"), "THIRD-PARTY-NOTICES.txt")) as f:
                check_raylib_as_named(self, game, f.read(), "the arm64 archive")
        print("arm64 under %s: %s; lobby frames seen %.2f a second"
              % (QEMU, ", ".join("%s %.1f s" % item for item in times.items()), fps))


if __name__ == "__main__":
    unittest.main()
