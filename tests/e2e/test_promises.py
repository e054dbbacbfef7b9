"""The game's promise that it writes no file and talks to nobody but the X server and the sound server, held
under `strace -f` through a whole session: the lobby, the studio, raylib's old screenshot and GIF hotkeys
(F12, Ctrl+F12), a match with a block and shots, and the close button.

Two things a run does are the platform's, not the game's, and are left out of the verdict:
- Mesa's shader cache: switched off for the run (MESA_SHADER_CACHE_DISABLE), so the driver writes none.
- The PulseAudio client's cookie: libpulse makes ~/.config/pulse/cookie (and its two folders) when it first
  connects; it is the sound client's own file, written for any program that plays a sound.
"""

import glob
import os
import re
import shutil
import tempfile
import time
import unittest

from harness import GameSession, game_binary
from spectrum import rms
from testkit.layout import BLOCK_BROWN, DEPLOY_FILL_POINT, DEPLOY_GREEN, IN_STUDIO_PANEL, ON_DEPLOY, ON_DONE, ON_MAP, \
    ON_OUTFIT, STATUS_LINE, STUDIO_PANEL, WHITE, close_button_point

TRACED_CALLS = ("open,openat,openat2,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,"
                "rmdir,link,linkat,symlink,symlinkat,mknod,mknodat,socket,connect,bind")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")
CHANGES_A_FILE = {"creat", "truncate", "rename", "renameat", "renameat2", "unlink", "unlinkat", "mkdir",
                  "mkdirat", "rmdir", "link", "linkat", "symlink", "symlinkat", "mknod", "mknodat", "bind"}
X_SERVER_SOCKET = re.compile(r"^@?/tmp/\.X11-unix/X\d+$")

# Held fire heard: the lobby's silence stays under 50; the carbine's shots, however slowly a loaded machine runs
# the match, well above.
SHOTS_RMS = 400
CALL = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>.*)$")


def traced_calls(trace_prefix):
    """(call name, its arguments as strace prints them, its result) of every traced call of every thread.
    Each thread has a file of its own (`strace -ff`), so no call is split over two lines."""
    for path in glob.glob(trace_prefix + ".*"):
        with open(path) as f:
            for line in f:
                match = CALL.match(line.strip())
                if match:
                    yield match["name"], match["args"], match["result"]


def first_path(args):
    found = re.search(r'"((?:[^"\\]|\\.)*)"', args)
    return found.group(1) if found else ""


class Promises(unittest.TestCase):
    def test_a_whole_session_writes_no_file_and_opens_no_other_socket(self):
        if not shutil.which("strace"):
            self.fail("strace is missing: scripts/setup --tests installs it")
        with tempfile.TemporaryDirectory() as root:
            play_dir = os.path.join(root, "play")  # the working folder, where raylib's F12 would write
            home = os.path.join(root, "home")
            os.makedirs(play_dir)
            os.makedirs(home)
            trace = os.path.join(root, "trace")
            cookie_paths = {os.path.join(home, ".config"), os.path.join(home, ".config", "pulse"),
                            os.path.join(home, ".config", "pulse", "cookie")}

            command = ["strace", "-f", "-ff", "-qq", "-o", trace, "-e", "trace=" + TRACED_CALLS, game_binary()]
            env = {"HOME": home, "MESA_SHADER_CACHE_DISABLE": "true"}
            with GameSession(command=command, env=env, cwd=play_dir) as game:
                game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
                game.click(*ON_MAP)
                game.click(*ON_OUTFIT)
                game.click(*ON_DONE)
                for _ in range(2):
                    game.key("F12")
                    game.key("ctrl+F12")
                game.click(*ON_DEPLOY)
                game.wait_for(lambda image: image.count(WHITE, STATUS_LINE, tolerance=8) > 100,
                              message="the match HUD after DEPLOY")
                game.key("F12")
                game.key("q")
                game.wait_for(lambda image: image.count(BLOCK_BROWN, tolerance=3) > 20000,
                              message="the cover block Q places")
                game.start_listening()
                with game.holding_mouse():
                    time.sleep(1.0)
                self.assertGreater(rms(game.stop_listening()), SHOTS_RMS, "the shots fired, heard")
                game.key("o")
                game.wait_for_pixel(*IN_STUDIO_PANEL, STUDIO_PANEL, tolerance=12)
                self.assertEqual(game.press_until_exit(*close_button_point(game.geometry()[0])), 0)
                pulse_socket = game.env["PULSE_SERVER"].removeprefix("unix:")

            violations = []
            calls = 0
            connected = set()  # "X" and "sound" once the trace shows the game's connection to each server
            for name, args, result in traced_calls(trace):
                calls += 1
                path = first_path(args)
                if path in cookie_paths:
                    continue
                if name in ("open", "openat", "openat2"):
                    writes = any(flag in args for flag in WRITE_FLAGS)
                    if writes and not (path.startswith("/dev/") and not path.startswith("/dev/shm")):
                        violations.append("%s(%s) = %s" % (name, args, result))
                elif name in CHANGES_A_FILE:
                    violations.append("%s(%s) = %s" % (name, args, result))
                elif name == "socket" and not args.startswith("AF_UNIX"):
                    violations.append("%s(%s) = %s" % (name, args, result))
                elif name == "connect":
                    peer = re.search(r'sun_path=(@?)"([^"]*)"', args)
                    target = (peer.group(1) + peer.group(2)) if peer else args
                    if X_SERVER_SOCKET.match(target):
                        connected.add("X")
                    elif target == pulse_socket:
                        connected.add("sound")
                    else:
                        violations.append("%s(%s) = %s" % (name, args, result))
            # The trace was read: a changed strace format would parse no call and find nothing wrong.
            self.assertGreater(calls, 50, "calls parsed from the trace")
            self.assertEqual(connected, {"X", "sound"}, "the connections to the X and the sound server, in the trace")
            self.assertEqual(violations, [], "the game wrote, changed or connected where it promises not to")
            self.assertEqual(os.listdir(play_dir), [], "the working folder stays empty")
            left_in_home = {os.path.join(folder, entry) for folder, dirs, files in os.walk(home)
                            for entry in dirs + files}
            self.assertLessEqual(left_in_home, cookie_paths, "HOME holds nothing but the sound client's cookie")


if __name__ == "__main__":
    unittest.main()
