"""Measures what a player hears of a gunshot: the delay from the mouse button going down in a match to the shot's
sound reaching the sound server, in the desktop game and in each browser's web edition. A measurement, not a
test; docs/PERFORMANCE.md gives a run.

    python3 tools/measure_shot_delay.py [--editions desktop,chromium,firefox,webkit] [--shots 8]
                                        [--silent-shots 4] [--silence 8] [--game build/vorn_royale]
                                        [--dist build-web/dist]

Each edition runs in its own Xvfb with its own PulseAudio server and null sink, as the e2e and web tests run
them (tests/e2e/harness.py; the browsers as tools/web/browsers.py starts them, with their own sound rules: the
first click on the page unlocks its sound). The second map is picked and DEPLOY clicked; in the match the
button goes down for half a second (its first shot is the one timed), again and again:

- after play: each shot two seconds after the last one's button came up, so that sound has just been playing;
- after silence: nothing played for `--silence` seconds before the shot (the player waits in the match, or,
  once the bots have struck the player down, in the lobby and deploys again).

The sink's monitor is recorded the whole time (parec, 22,050 samples a second, 10 ms of latency asked). The
recording's clock is tied to the measurement's by the arrival of its chunks: the earliest moment each sample
can have been made. A shot's delay is the time from the return of the xdotool command that pressed the button
(the X server has the press then) to the first sample of the shot over the threshold; a shot with no sound
within `LOST_SECONDS`, nor before the next press, is counted as lost when the game fired it (its recoil tilted
the view up); a press that neither tilted the view nor sounded was not seen by the game and is left out. Prints
every delay, then the median and the worst of each kind."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "web"))

from browsers import BROWSERS  # noqa: E402
from harness import SAMPLE_RATE, GameSession, SoundServer  # noqa: E402
from layout import ON_BACKDROP, ON_DEPLOY, ON_MAP, VERDANT_SKY, lobby_shown  # noqa: E402
from serve import PageServer  # noqa: E402
from test_web import MAP_LABEL, PAGE_SECONDS, PageSession, in_match, recapture_line_shown  # noqa: E402

PRESS_SECONDS = 0.5  # held longer than the slowest frame here, so that the game sees the press
PLAY_GAP_SECONDS = 2.0  # from one shot's button coming up to the next one's going down, after play
LOST_SECONDS = 3.0  # a shot not heard within this is lost
THRESHOLD = 1000  # a sample this loud (of 32,767) is the shot's; the null sink is silent otherwise
CHUNK_BYTES = 2 * 110  # 5 ms of samples a read


class Recorder:
    """Records the sound server's sink monitor into memory, with the clock of every sample."""

    def __init__(self, sound):
        self.process = subprocess.Popen(
            ["parec", "--device=%s.monitor" % SoundServer.SINK, "--format=s16le", "--channels=1",
             "--rate=%d" % SAMPLE_RATE, "--raw", "--latency-msec=10"],
            env=sound.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.start = None  # the clock of sample 0: the earliest that any chunk's arrival allows
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.process.stdout.read1(CHUNK_BYTES)
            if not chunk:
                return
            arrived = time.monotonic()
            with self.lock:
                self.data += chunk
                made = arrived - (len(self.data) // 2) / SAMPLE_RATE
                self.start = made if self.start is None else min(self.start, made)

    def onset_after(self, moment, until):
        """Seconds from `moment` (time.monotonic) to the first loud sample after it and before `until` (and within
        LOST_SECONDS), or None."""
        with self.lock:
            samples = memoryview(bytes(self.data)).cast("h")
            start = self.start
        first = max(0, int((moment - start) * SAMPLE_RATE))
        last = min(len(samples), first + int(min(LOST_SECONDS, until - moment) * SAMPLE_RATE))
        for i in range(first, last):
            if abs(samples[i]) > THRESHOLD:
                return start + i / SAMPLE_RATE - moment
        return None

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def loud_moments(self):
        """The clock of every first loud sample after at least 50 ms of quiet: each sound heard."""
        samples = memoryview(bytes(self.data)).cast("h")
        moments, quiet = [], SAMPLE_RATE
        for i, sample in enumerate(samples):
            if abs(sample) > THRESHOLD:
                if quiet >= SAMPLE_RATE // 20:
                    moments.append(self.start + i / SAMPLE_RATE)
                quiet = 0
            else:
                quiet += 1
        return moments


SKY_STRIPS = [(x, 0, 4, 720) for x in range(20, 1280, 40)]  # narrow strips down the view, across it


def sky_seen(image):
    """How many pixels of the strips are sky: more after a shot's recoil has tilted the view up."""
    return sum(image.count(VERDANT_SKY, strip, tolerance=3) for strip in SKY_STRIPS)


def in_match_locked(image):
    """In a match, with the cursor captured: a browser that has not given the pointer lock (the page's "Click to
    return to the match") takes the next click only to ask for it again, never as a shot."""
    return in_match(image) and not recapture_line_shown(image)


def click_until(game, point, condition, message, tries=5):
    """Clicks `point` until `condition(screenshot)` holds: a loaded machine now and then misses a click."""
    for attempt in range(tries):
        game.click(*point)
        try:
            return game.wait_for(condition, timeout=15, message=message)
        except AssertionError:
            if attempt == tries - 1:
                raise


def deploy(game):
    game.wait_for(lambda img: lobby_shown(img), timeout=PAGE_SECONDS, message="the lobby")
    click_until(game, ON_DEPLOY, in_match_locked, "the match")


def measure(game, shots, silent_shots, silence):
    """The delays of the shots after play and after silence (None for a lost shot)."""
    game.press_seconds = max(game.press_seconds, PRESS_SECONDS)  # clicks the game sees on a loaded machine too
    lobby = game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
    game.click(*ON_BACKDROP)  # the first click: a browser lets the page's sound start
    game.wait_frames(5)
    click_until(game, ON_MAP, lambda img: img.region(MAP_LABEL) != lobby.region(MAP_LABEL), "the second map",
                tries=3)
    recorder = Recorder(game.sound)
    presses = []  # (kind, the moment the button went down)
    last_sound = time.monotonic()
    try:
        for kind, count, gap in (("after play", shots, PLAY_GAP_SECONDS), ("after silence", silent_shots, silence)):
            taken = 0
            while taken < count:
                screen = game.screenshot()
                if recapture_line_shown(screen):
                    middle = (screen.width // 2, screen.height // 2)
                    click_until(game, middle, in_match_locked, "the pointer lock again")
                elif not in_match_locked(screen):
                    deploy(game)
                    if kind == "after play":
                        # The first shot after a deploy follows silence: it starts the sound again, untimed.
                        presses.append(("warm-up", shoot(game)))
                        last_sound = time.monotonic()
                        continue
                wait = last_sound + gap - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                before = game.screenshot()
                if not in_match_locked(before):
                    continue
                pressed = shoot(game)
                last_sound = time.monotonic()
                after = game.screenshot()
                if in_match_locked(after):  # else the bots ended the match: the press may have missed it
                    # A shot's recoil tilts the view up for good: more sky shows. A press that tilted nothing
                    # and was not heard was not seen by the game (too short for a frame on a loaded machine).
                    presses.append((kind if sky_seen(after) > sky_seen(before) else kind + "?", pressed))
                    taken += 1
        time.sleep(LOST_SECONDS)
    finally:
        recorder.stop()
    if os.environ.get("VORN_SHOT_DELAY_LOG"):
        # Every press and every sound heard, on one clock, to look at what happened to a lost shot.
        with open(os.environ["VORN_SHOT_DELAY_LOG"], "a", encoding="utf-8") as f:
            events = [(t, "press " + kind) for kind, t in presses] + [(t, "sound") for t in recorder.loud_moments()]
            for t, what in sorted(events):
                f.write("%.3f %s\n" % (t - presses[0][1], what))
    delays = {"after play": [], "after silence": []}
    for (kind, pressed), following in zip(presses, presses[1:] + [(None, pressed + LOST_SECONDS)]):
        if kind == "warm-up":
            continue
        delay = recorder.onset_after(pressed, until=following[1])
        if kind.endswith("?"):
            if delay is None:
                print("  %-13s not seen by the game (no recoil, no sound)" % kind[:-1], flush=True)
                continue
            kind = kind[:-1]
        delays[kind].append(delay)
        print("  %-13s %s" % (kind, "lost" if delay is None else "%.0f ms" % (delay * 1000)), flush=True)
    return delays


def shoot(game):
    """Presses the button for one shot; the moment the X server had the press."""
    game.xdotool("mousedown", "--window", game.window, 1)
    pressed = time.monotonic()
    time.sleep(PRESS_SECONDS)
    game.xdotool("mouseup", "--window", game.window, 1)
    return pressed


def summary(values):
    heard = [v for v in values if v is not None]
    lost = len(values) - len(heard)
    if not heard:
        return "all %d lost" % lost
    text = "median %.0f ms, worst %.0f ms (%d shots)" % (statistics.median(heard) * 1000, max(heard) * 1000,
                                                         len(heard))
    return text + (", %d lost" % lost if lost else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--editions", default="desktop," + ",".join(BROWSERS))
    parser.add_argument("--shots", type=int, default=8)
    parser.add_argument("--silent-shots", type=int, default=4)
    parser.add_argument("--silence", type=float, default=8.0)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "vorn_royale"))
    parser.add_argument("--dist", default=os.path.join(ROOT, "build-web", "dist"))
    args = parser.parse_args()
    results = {}
    for edition in [name.strip() for name in args.editions.split(",") if name.strip()]:
        print("%s:" % edition, flush=True)
        if edition == "desktop":
            with GameSession(sound=True, binary=os.path.abspath(args.game)) as game:
                results[edition] = measure(game, args.shots, args.silent_shots, args.silence)
            continue
        browser = BROWSERS[edition]
        profile = tempfile.mkdtemp(prefix="vorn-delay-profile-")
        try:
            with PageServer(args.dist) as server, PageSession(browser, server.url, profile, sound=True) as game:
                results[edition] = measure(game, args.shots, args.silent_shots, args.silence)
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    print("\nshot to sound, from the button going down to the sound server (after %.0f s of silence):"
          % args.silence)
    for edition, delays in results.items():
        for kind, values in delays.items():
            print("  %-9s %-13s %s" % (edition, kind, summary(values)))


if __name__ == "__main__":
    main()
