"""The tests' own session of the desktop game: testkit's GameSession on the game CTest built (VORN_GAME), and,
when that game was built with AddressSanitizer and UndefinedBehaviorSanitizer (VORN_SANITIZER_REPORTS names the
folder their reports go to), run as the sanitizers want and checked for their reports at its end.

    with GameSession() as game:
        game.click(*ON_MAP)
        game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
"""

import contextlib
import glob
import os
import re
import subprocess
import sys

from policy import built_program
from testkit import game

# Set when the game under test was built with the sanitizers: the folder their reports go to. Every session then
# ends through a close request, so that the leak check runs at its exit.
SANITIZER_REPORTS = os.environ.get("VORN_SANITIZER_REPORTS")
LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan-suppressions.txt")
CLOSE_SECONDS = 30  # for a sanitized game to end after its close request: the leak check runs at its exit


def game_binary():
    return built_program("VORN_GAME", "the built game")


def sanitizer_option_path(path):
    """`path` as the value of a sanitizer option: quoted, so that a space in it (a checkout in "My Projects")
    does not end the value there; the sanitizers read a value in double quotes up to the closing one."""
    if '"' in path:
        raise ValueError("a sanitizer option cannot hold a path with a double quote: " + path)
    return '"%s"' % path


def sanitizer_env(binary, leak_check):
    """The environment a sanitized game runs in: reports into SANITIZER_REPORTS, one file a process, and Mesa's
    software driver loaded from the start. Mesa unloads that driver when the window closes, before the leak
    check at exit: its own objects then look lost, and the check cannot even name the driver in their stacks.
    Kept loaded, they stay reachable from it, and what the check reports is the game's or raylib's."""
    asan_runtime = re.search(r"(\S*libasan\.so\S*) => (\S+)",
                             subprocess.run(["ldd", binary], capture_output=True, text=True).stdout)
    # The driver of the game's own architecture: beside the native Mesa a machine may carry arm64's or i386's,
    # and a driver of another architecture fails to load and looks leaked.
    triplet = os.path.basename(os.path.dirname(asan_runtime.group(2))) if asan_runtime else None
    drivers = [d for d in ["/usr/lib/%s/dri/swrast_dri.so" % triplet] if triplet and os.path.exists(d)]
    env = {"ASAN_OPTIONS": "detect_leaks=%d:log_path=%s"
                           % (leak_check, sanitizer_option_path(os.path.join(SANITIZER_REPORTS, "asan"))),
           "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0"
                           % sanitizer_option_path(os.path.abspath(LSAN_SUPPRESSIONS)),
           "UBSAN_OPTIONS": "print_stacktrace=1:log_path=%s"
                            % sanitizer_option_path(os.path.join(SANITIZER_REPORTS, "ubsan"))}
    if asan_runtime and drivers:
        env["LD_PRELOAD"] = asan_runtime.group(2) + ":" + drivers[0]  # the sanitizer's runtime must come first
    return env


def sanitizer_reports(pid):
    """The text of every report a sanitizer wrote for process `pid`."""
    found = []
    for path in sorted(glob.glob(os.path.join(SANITIZER_REPORTS, "*.%d" % pid))):
        with open(path, errors="replace") as f:
            found.append(f.read())
    return found


class GameSession(game.GameSession):
    """The game CTest built (unless `binary` names another), in its own X server, with or without a sound
    server; sanitized, it ends through a close request and fails on any report its sanitizers wrote."""

    def __init__(self, sound=True, binary=None, env=None, **options):
        binary = binary or game_binary()
        if SANITIZER_REPORTS:
            # Without a sound server raylib's own audio library leaks the PulseAudio context of its failed
            # connection, once at start-up: those sessions run without the leak check.
            env = dict(sanitizer_env(binary, leak_check=1 if sound else 0), **(env or {}))
        super().__init__(binary, sound=sound, env=env, **options)

    def __exit__(self, exc_type, exc, tb):
        if SANITIZER_REPORTS and self.process and self.window and self.process.poll() is None:
            with contextlib.suppress(Exception):
                self.close_request()
                self.process.wait(timeout=CLOSE_SECONDS)
        super().__exit__(exc_type, exc, tb)
        reports = sanitizer_reports(self.process.pid) if SANITIZER_REPORTS and self.process else []
        if reports:
            if exc_type is None:
                raise AssertionError("the sanitizers reported on the game:\n" + "\n".join(reports))
            print("e2e: the sanitizers reported on the game:\n" + "\n".join(reports), file=sys.stderr)
        return False
