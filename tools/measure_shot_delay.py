"""Measures what a player hears of a gunshot: the delay from the mouse button going down in a match to the shot's
sound reaching the sound server, in the desktop game and in each browser's web edition, beside the floor of
each: the least any program there takes from a click to its sound. A measurement, not a test;
docs/PERFORMANCE.md gives a run.

    python3 tools/measure_shot_delay.py [--editions desktop,chromium,firefox,webkit] [--rounds 2] [--shots 10]
                                        [--silent-shots 0] [--silence 8] [--game build/vorn_royale]
                                        [--floor build/vorn_click_sound_floor] [--dist build-web/dist]

Each edition runs in its own Xvfb with its own PulseAudio server and null sink, as the e2e and web tests run
them (tools/testkit: the game's session, and the browsers as testkit.browsers starts them, with their own sound
rules: the first click on the page unlocks its sound). The game and its floor take turns, `--rounds` times each,
so that a change in the machine's load falls on both alike:

- the floor on the desktop is vorn_click_sound_floor (bench/click_sound_floor.cpp), a bare raylib window that
  plays the game's gunshot through raylib's audio at every click; in a browser it is a bare page that this tool
  serves (FLOOR_PAGE, never shipped), which starts a ready-made buffer of a burst in its mousedown handler;
- in the game the second map is picked and DEPLOY clicked; in the match the button goes down for half a second
  (its first shot is the one timed), again and again.

In both, each press comes after play (two seconds after the last one's button came up, so that sound has just
been playing) or after silence (nothing played for `--silence` seconds before the press: the player waits in
the match, or, once the bots have struck the player down, in the lobby and deploys again).

The sink's monitor is recorded the whole time (parec, 22,050 samples a second, 10 ms of latency asked). The
recording's clock is tied to the measurement's by the arrival of its chunks: the earliest moment each sample
can have been made. A shot's delay is the time from the return of the xdotool command that pressed the button
(the X server has the press then) to the first sample of the shot over the threshold; a shot with no sound
within `LOST_SECONDS`, nor before the next press, is counted as lost when the game fired it (its recoil tilted
the view up); a press that neither tilted the view nor sounded was not seen by the game and is left out, and so is
a press that went to no match with the cursor captured (the screen is looked at while the button is down): the
bots can end the match in the second between the look before a press and the press, and the press then lands on
the lobby's DEPLOY; in a browser so is a press that the page got without the pointer lock. The game's page also
reports (FRAME_PROBE, added to the page as the tool serves it) the time between its animation frames, the game's
frames in a browser, and whether it had the pointer lock as each press reached it. Prints every delay, then for each edition the
median and the worst of the game and of its floor, and the median time between the game page's frames.

With VORN_SHOT_DELAY_LOG=FILE every press and every sound heard are written to FILE on one clock, and a browser's
page reports its sound (SOUND_PROBE): then a lost shot says whether the page made its sound at all."""

import argparse
import os
import statistics
import subprocess
import tempfile
import threading
import time

from testkit.browsers import BROWSERS, HEIGHT, WIDTH
from testkit.game import WINDOW_TITLE, GameSession
from testkit.layout import ON_BACKDROP, ON_DEPLOY, ON_MAP, VERDANT_SKY, lobby_shown
from testkit.page import MAP_BUTTON, PAGE_SECONDS, PageSession, in_match, recapture_line_shown
from testkit.pageserver import PageServer
from testkit.servers import SAMPLE_RATE, SoundServer
from testkit.timing import LOADED_HOLD_SECONDS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PRESS_SECONDS = LOADED_HOLD_SECONDS  # held longer than the slowest frame here, so that the game sees the press
PLAY_GAP_SECONDS = 2.0  # from one shot's button coming up to the next one's going down, after play
LOST_SECONDS = 3.0  # a shot not heard within this is lost
THRESHOLD = 1000  # a sample this loud (of 32,767) is the shot's; the null sink is silent otherwise
CHUNK_BYTES = 2 * 110  # 5 ms of samples a read
LOUD_OUTPUT = THRESHOLD / 32767  # a page's sound buffer this loud (of 1.0) holds a shot
STALL_MS = 150  # a gap this long between two of the page's animation frames is logged

# With VORN_SHOT_DELAY_LOG set, added to the page before its own scripts (the page served is edited on its way
# out; the page itself has none of this): the page then reports, to the page server's /report, the state of
# every sound context mixed by a script processor and each change of it, every buffer of sound such a context
# hands to the browser (when, how loud, for which moment of the context's clock and what that clock says then),
# every buffer source started (the state of its context then), the mouse button's presses as
# the page gets them (with or without the pointer lock), the pointer lock's and the page's visibility's changes,
# and every long gap between the page's animation frames. The browser may still drop a
# buffer after the page has made it; the recording of the sound server then shows the difference.
SOUND_PROBE = """<script>
(function () {
  var log = [];
  function now() { return performance.timeOrigin + performance.now(); }
  setInterval(function () {
    if (!log.length) return;
    fetch("/report", {method: "POST", body: JSON.stringify(log.splice(0))}).catch(function () {});
  }, 1000);
  var Context = window.AudioContext || window.webkitAudioContext;
  var create = Context.prototype.createScriptProcessor;
  Context.prototype.createScriptProcessor = function () {
    var context = this;
    var node = create.apply(context, arguments);
    log.push({t: now(), what: "context", state: context.state, rate: context.sampleRate, size: node.bufferSize});
    context.addEventListener("statechange", function () { log.push({t: now(), what: "state", state: context.state}); });
    var handler = null;
    Object.defineProperty(node, "onaudioprocess", {configurable: true, get: function () { return handler; },
                                                   set: function (f) { handler = f; }});
    node.addEventListener("audioprocess", function (event) {
      var t = now();
      if (handler) handler.call(node, event);
      var samples = event.outputBuffer.getChannelData(0), peak = 0;
      for (var i = 0; i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
      log.push({t: t, what: "buffer", peak: peak, playback: event.playbackTime, clock: context.currentTime,
                state: context.state});
    });
    return node;
  };
  // A sound started as a buffer source (the web edition's own sounds, and the floor page's).
  var Source = window.AudioBufferSourceNode;
  var start = Source.prototype.start;
  Source.prototype.start = function () {
    log.push({t: now(), what: "start", state: this.context.state, clock: this.context.currentTime});
    return start.apply(this, arguments);
  };
  ["mousedown", "mouseup"].forEach(function (type) {
    window.addEventListener(type, function () {
      log.push({t: now(), what: type, locked: document.pointerLockElement !== null});
    }, true);
  });
  document.addEventListener("pointerlockchange", function () {
    log.push({t: now(), what: "pointerlockchange", locked: document.pointerLockElement !== null});
  });
  document.addEventListener("visibilitychange", function () {
    log.push({t: now(), what: "visibility", state: document.visibilityState});
  });
  var last = performance.now();
  function frame() {
    var t = performance.now();
    if (t - last > %d) log.push({t: now(), what: "stall", ms: t - last});
    last = t;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
</script>
""" % STALL_MS


# Added to the game's page as the tool serves it: the time between the page's animation frames, in which the
# game runs its frames, and whether the page had the pointer lock as each press of the button reached it,
# reported to /report once a second.
FRAME_PROBE = """<script>
(function () {
  var gaps = [], last = null, presses = [];
  function frame(t) {
    if (last !== null) gaps.push(t - last);
    last = t;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
  window.addEventListener("mousedown", function () {
    presses.push({t: performance.timeOrigin + performance.now(), what: "press",
                  locked: document.pointerLockElement !== null});
  }, true);
  setInterval(function () {
    var report = presses.splice(0);
    if (gaps.length) report.push({t: performance.timeOrigin + performance.now(), what: "frames", ms: gaps.splice(0)});
    if (!report.length) return;
    fetch("/report", {method: "POST", body: JSON.stringify(report)}).catch(function () {});
  }, 1000);
})();
</script>
"""

# The floor in a browser: a bare page, titled as the game's (the page's window is found by its title), that
# starts a ready-made buffer in its mousedown handler: 0.12 s (2,646 samples at 22,050 a second) of noise falling
# as the gunshot falls, at its peak (0.55 of full scale, 26,000 × 0.6875 / 32,768). Any
# click or key asks the context to run, under each browser's own rules; the first click is not timed.
FLOOR_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>%s</title>
<style>html, body { margin: 0; height: 100%%; background: #0a0e16; }</style></head>
<body><script>
var Context = window.AudioContext || window.webkitAudioContext;
var context = new Context();
var burst = context.createBuffer(1, 2646, 22050);
var samples = burst.getChannelData(0);
for (var i = 0; i < samples.length; i++) {
  samples[i] = (Math.random() * 2 - 1) * 0.55 * Math.pow(1 - i / samples.length, 2.2);
}
function unlock() { if (context.state !== "running") context.resume(); }
window.addEventListener("mousedown", function () {
  unlock();
  var source = context.createBufferSource();
  source.buffer = burst;
  source.connect(context.destination);
  source.start();
});
["mouseup", "click", "keydown", "keyup"].forEach(function (type) { window.addEventListener(type, unlock); });
</script></body></html>
""" % WINDOW_TITLE


def with_probes(sound_probe):
    """The page as the tool serves it: the frame probe, and the sound probe when asked, before its own scripts."""
    def edit(page):
        at = page.index("<script")
        return page[:at] + (SOUND_PROBE if sound_probe else "") + FRAME_PROBE + page[at:]
    return edit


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
    return game.until_shown(lambda: game.click(*point), condition, message, timeout_per_try=15, tries=tries)


def deploy(game):
    game.wait_for(lambda img: lobby_shown(img), timeout=PAGE_SECONDS, message="the lobby")
    click_until(game, ON_DEPLOY, in_match_locked, "the match")


def measure(game, shots, silent_shots, silence, reports=None):
    """The delays of the shots after play and after silence (None for a lost shot). `reports`: what the page's
    sound probe reported, when it has one."""
    game.press_seconds = max(game.press_seconds, PRESS_SECONDS)  # clicks the game sees on a loaded machine too
    lobby = game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
    game.click(*ON_BACKDROP)  # the first click: a browser lets the page's sound start
    game.wait_frames(5)
    click_until(game, ON_MAP, lambda img: img.region(MAP_BUTTON) != lobby.region(MAP_BUTTON), "the second map",
                tries=3)
    recorder = Recorder(game.sound)
    presses = []  # (kind, the moment the button went down)
    last_sound = time.monotonic()
    fresh = False  # a match just begun, its sound not yet started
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
                    fresh = True
                if fresh and kind == "after play":
                    # The first shot after a deploy follows silence: it starts the sound again, untimed.
                    presses.append(("warm-up", shoot(game)[0]))
                    last_sound = time.monotonic()
                    fresh = False
                    continue
                wait = last_sound + gap - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                before = game.screenshot()
                if not in_match_locked(before):
                    continue
                pressed, held = shoot(game)
                last_sound = time.monotonic()
                if lobby_shown(held) or recapture_line_shown(held):
                    # The bots ended the match, or the browser dropped the pointer lock, between the look
                    # before the press and the press (a second or more on a loaded machine): the button went
                    # down on the lobby's DEPLOY, where the cursor was left, or was only a click asking for the
                    # lock back. No shot: it is left out, and the next press deploys or takes the lock first.
                    # (The lobby and the page's line are looked for, not the match's sky: Firefox's notice that
                    # the page has the pointer covers the top of the view for a few seconds after a deploy.)
                    print("  %-13s pressed out of the match (%s): not a shot" % (
                        kind, "the lobby" if lobby_shown(held) else "no pointer lock"), flush=True)
                    presses.append(("out of the match", pressed))
                    if os.environ.get("VORN_SHOT_DELAY_LOG"):  # what the press went to, beside the log
                        held.save("%s-out-of-the-match-%.0f.ppm" % (os.environ["VORN_SHOT_DELAY_LOG"], pressed))
                    fresh = True
                    continue
                fresh = False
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
        # Every press and every sound heard, on one clock, to look at what happened to a lost shot; with the
        # page's own report of its sound beside them, for a browser.
        with open(os.environ["VORN_SHOT_DELAY_LOG"], "a", encoding="utf-8") as f:
            events = [(t, "press " + kind) for kind, t in presses] + [(t, "sound") for t in recorder.loud_moments()]
            events += page_events(reports or [])
            f.write("# %s, load average %s\n" % (time.strftime("%H:%M:%S"), os.getloadavg()))
            for t, what in sorted(events):
                f.write("%.3f %s\n" % (t - presses[0][1], what))
    delays = {"after play": [], "after silence": []}
    for (kind, pressed), following in zip(presses, presses[1:] + [(None, pressed + LOST_SECONDS)]):
        if kind in ("warm-up", "out of the match"):
            continue
        if reports is not None and reached_the_page_unlocked(reports, pressed):
            # The bots ended the match, or the browser dropped the lock, just before the press: the screen
            # while the button was down still showed the match (the next frame had not yet drawn the lobby),
            # and the match that the press started on DEPLOY showed more sky than the last.
            print("  %-13s pressed out of the match (the page had no pointer lock): not a shot" % kind.rstrip("?"),
                  flush=True)
            continue
        delay = recorder.onset_after(pressed, until=following[1])
        if kind.endswith("?"):
            if delay is None:
                print("  %-13s not seen by the game (no recoil, no sound)" % kind[:-1], flush=True)
                continue
            kind = kind[:-1]
        delays[kind].append(delay)
        if delay is not None:
            print("  %-13s %.0f ms" % (kind, delay * 1000), flush=True)
        elif reports and os.environ.get("VORN_SHOT_DELAY_LOG"):  # the page's sound probe says what it made
            made = first_loud_buffer(reports, pressed, following[1])
            print("  %-13s lost: %s" % (kind, "the page made no sound for it" if made is None else
                                         "the page made its sound %.0f ms after the press, the browser never "
                                         "played it" % ((made - pressed) * 1000)), flush=True)
        else:
            print("  %-13s lost" % kind, flush=True)
    return delays


WALL_CLOCK_AHEAD = time.time() - time.monotonic()  # the page reports times by the wall clock
PRESS_CLOCK_SLACK = 0.05  # the page's clock and the tool's, which the press is taken on, may differ by this
GAP_SECONDS = 0.4  # a time this long with no buffer of sound made by the page is logged


def page_events(reports):
    """The page's sound probe's reports as (time.monotonic, text): state changes, gaps between frames, presses
    and every buffer of sound with something in it (or made while the context was not running)."""
    events = []
    last_buffer = None
    for entry in sorted([entry for report in reports for entry in report], key=lambda entry: entry["t"]):
        moment = entry["t"] / 1000 - WALL_CLOCK_AHEAD
        what = entry["what"]
        if what == "buffer":
            if last_buffer is not None and moment - last_buffer > GAP_SECONDS:
                events.append((moment, "  page: no buffer of sound made for %.0f ms" % ((moment - last_buffer) * 1000)))
            last_buffer = moment
            if entry["peak"] < LOUD_OUTPUT and entry["state"] == "running":
                continue
            # The event's playbackTime is no measure of lateness: Chromium reckons it as the event is handled,
            # Firefox adds every underrun so far. It is logged as it comes, against the context's clock.
            text = "  page: buffer peak %.2f, playbackTime %.0f ms past the clock, %s" % (
                entry["peak"], (entry["playback"] - entry["clock"]) * 1000, entry["state"])
        elif what in ("frames", "press"):
            continue
        elif what == "start":
            text = "  page: a buffer source started, its context %s" % entry["state"]
        elif what == "stall":
            text = "  page: %.0f ms without a frame" % entry["ms"]
        else:
            text = "  page: %s %s" % (what, " ".join("%s=%s" % item for item in entry.items()
                                                    if item[0] not in ("t", "what")))
        events.append((moment, text))
    return events


def first_loud_buffer(reports, after, before):
    """The moment (time.monotonic) the page's sound probe first reported a loud buffer of sound made, or a buffer
    source started, between the two moments, or None."""
    made = [entry["t"] / 1000 - WALL_CLOCK_AHEAD for report in reports for entry in report
            if (entry["what"] == "buffer" and entry["peak"] >= LOUD_OUTPUT) or entry["what"] == "start"]
    made = [moment for moment in made if after <= moment < before]
    return min(made) if made else None


def reached_the_page_unlocked(reports, pressed):
    """Whether the page's first press of the button after `pressed` (time.monotonic) came without the pointer
    lock: the button went down on the lobby or on the page's line, not in a match."""
    seen = sorted((entry["t"] / 1000 - WALL_CLOCK_AHEAD, entry["locked"]) for report in reports for entry in report
                  if entry["what"] == "press")
    later = [locked for moment, locked in seen if pressed - PRESS_CLOCK_SLACK <= moment < pressed + PRESS_SECONDS]
    return bool(later) and not later[0]


def frame_gaps(reports, since):
    """The times between the page's animation frames (seconds) that its frame probe reported after `since`."""
    return [ms / 1000 for report in reports for entry in report
            if entry["what"] == "frames" and entry["t"] / 1000 - WALL_CLOCK_AHEAD >= since for ms in entry["ms"]]


def measure_floor(floor, shots, silent_shots, silence):
    """The delays of the floor's sound after play and after silence (None for a press never heard): the same
    presses as the game's, in the middle of a window that draws nothing."""
    floor.press_seconds = max(floor.press_seconds, PRESS_SECONDS)
    middle = (WIDTH // 2, HEIGHT // 2)
    floor.click(*middle)  # the first click: a browser lets the page's sound start
    time.sleep(1.0)
    recorder = Recorder(floor.sound)
    presses = []
    last_sound = time.monotonic()
    try:
        for kind, count, gap in (("after play", shots, PLAY_GAP_SECONDS), ("after silence", silent_shots, silence)):
            for _ in range(count):
                time.sleep(max(0.0, last_sound + gap - time.monotonic()))
                floor.move_mouse(*middle)
                presses.append((kind, shoot(floor)[0]))
                last_sound = time.monotonic()
        time.sleep(LOST_SECONDS)
    finally:
        recorder.stop()
    delays = {"after play": [], "after silence": []}
    for (kind, pressed), following in zip(presses, presses[1:] + [(None, presses[-1][1] + LOST_SECONDS)]):
        delay = recorder.onset_after(pressed, until=following[1])
        delays[kind].append(delay)
        print("  floor %-13s %s" % (kind, "lost" if delay is None else "%.0f ms" % (delay * 1000)), flush=True)
    return delays


def shoot(game):
    """Presses the button for one shot: the moment the X server had the press, and the screen while the button
    was down (what the press went to)."""
    game.xdotool("mousedown", "--window", game.window, 1)
    pressed = time.monotonic()
    held = game.screenshot()
    time.sleep(max(0.0, pressed + PRESS_SECONDS - time.monotonic()))
    game.xdotool("mouseup", "--window", game.window, 1)
    return pressed, held


def summary(values):
    heard = [v for v in values if v is not None]
    lost = len(values) - len(heard)
    if not heard:
        return "all %d lost" % lost
    text = "median %.0f ms, worst %.0f ms (%d shots)" % (statistics.median(heard) * 1000, max(heard) * 1000,
                                                         len(heard))
    return text + (", %d lost" % lost if lost else "")


def median_ms(values):
    heard = [v for v in values if v is not None]
    return statistics.median(heard) * 1000 if heard else float("nan")


def gather(into, delays):
    for kind, values in delays.items():
        into.setdefault(kind, []).extend(values)


def measure_desktop(args, result):
    with GameSession(sound=True, binary=os.path.abspath(args.floor)) as floor:
        gather(result["floor"], measure_floor(floor, args.shots, args.silent_shots, args.silence))
    with GameSession(sound=True, binary=os.path.abspath(args.game)) as game:
        gather(result["game"], measure(game, args.shots, args.silent_shots, args.silence))


def measure_browser(args, browser, result):
    with tempfile.TemporaryDirectory(prefix="vorn-delay-") as folder:
        floor_page = os.path.join(folder, "floor.html")
        with open(floor_page, "w", encoding="utf-8") as f:
            f.write(FLOOR_PAGE)
        logging = bool(os.environ.get("VORN_SHOT_DELAY_LOG"))
        for profile in ("floor-profile", "game-profile"):
            os.makedirs(os.path.join(folder, profile))
        with PageServer(folder, page=floor_page) as server, \
                PageSession(browser, server.url, os.path.join(folder, "floor-profile"), sound=True) as floor:
            gather(result["floor"], measure_floor(floor, args.shots, args.silent_shots, args.silence))
        with PageServer(args.dist, edit_page=with_probes(logging)) as server, \
                PageSession(browser, server.url, os.path.join(folder, "game-profile"), sound=True) as game:
            since = time.monotonic()
            gather(result["game"], measure(game, args.shots, args.silent_shots, args.silence, server.reports))
            result["frames"] += frame_gaps(server.reports, since)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--editions", default="desktop," + ",".join(BROWSERS))
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--shots", type=int, default=10)
    parser.add_argument("--silent-shots", type=int, default=0)
    parser.add_argument("--silence", type=float, default=8.0)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "vorn_royale"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build", "vorn_click_sound_floor"))
    parser.add_argument("--dist", default=os.path.join(ROOT, "build-web", "dist"))
    args = parser.parse_args()
    results = {}
    for edition in [name.strip() for name in args.editions.split(",") if name.strip()]:
        result = results[edition] = {"game": {}, "floor": {}, "frames": []}
        for round_number in range(args.rounds):
            print("%s, round %d:" % (edition, round_number + 1), flush=True)
            if edition == "desktop":
                measure_desktop(args, result)
            else:
                measure_browser(args, BROWSERS[edition], result)
    print("\nshot to sound, from the button going down to the sound server (after %.0f s of silence), load "
          "average %.1f %.1f %.1f:" % ((args.silence,) + os.getloadavg()))
    for edition, result in results.items():
        for who in ("game", "floor"):
            for kind, values in result[who].items():
                if values:
                    print("  %-9s %-5s %-13s %s" % (edition, who, kind, summary(values)))
    print("\n  %-9s %10s %10s %14s %16s %6s" % ("", "game", "floor", "game - floor", "between frames", "lost"))
    for edition, result in results.items():
        game = [v for values in result["game"].values() for v in values]
        floor = [v for values in result["floor"].values() for v in values]
        frame = statistics.median(result["frames"]) * 1000 if result["frames"] else float("nan")
        lost = "%d/%d" % (sum(v is None for v in game), len(game))
        print("  %-9s %7.0f ms %7.0f ms %11.0f ms %13.1f ms %6s" % (
            edition, median_ms(game), median_ms(floor), median_ms(game) - median_ms(floor), frame, lost))


if __name__ == "__main__":
    main()
