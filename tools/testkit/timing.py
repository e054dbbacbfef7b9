"""How long presses and keys are held, and the two loops every driver uses: waiting until something holds, and
acting again until its effect shows.

raylib samples input once a frame: a press released within one frame is no press for the game. The holds below
are the one place those lengths are set."""

import subprocess
import time

# A press or key held longer than a frame under software rendering: the default of every session.
HOLD_SECONDS = 0.25
# Longer than the slowest frame on a loaded machine (two cores shared by several builds): for the checks that a
# press shorter than that might be missed by (a fault mid-match, a resize storm, full screen switched to and fro).
LOADED_HOLD_SECONDS = 0.5
# A browser drawing WebGL in software on a loaded machine can take half a second for a frame: a click is held
# longer there, and a key as long as the X server allows before it repeats a held key (660 ms).
BROWSER_PRESS_SECONDS = 0.8
BROWSER_KEY_SECONDS = 0.5
# A frame of the desktop game under software rendering, for the waits counted in frames.
FRAME_SECONDS = 0.1
# Presses of one key or button before its effect is declared missing, where inputs get lost now and then (Wine
# without a window manager drops the first click after the window maps, or a key before it has the focus).
TRIES = 4


def wait_until(condition, timeout, interval=0.1):
    """Calls `condition()` until it returns something true, `timeout` seconds at most; returns that value, or
    the last false one when the time ran out. It is always called at least once, and once more after the time
    ran out, so that a slow last call is not cut short."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def until_seen(act, seen, what, tries=TRIES):
    """Acts (`act()`), then waits for its effect (`seen()`, which returns it or raises AssertionError or
    subprocess.TimeoutExpired when it did not come in time); acts again when it did not, `tries` times at most.
    Returns what `seen` returned."""
    for _ in range(tries):
        act()
        try:
            return seen()
        except (AssertionError, subprocess.TimeoutExpired):
            pass
    raise AssertionError("%s did not show after %d tries" % (what, tries))
