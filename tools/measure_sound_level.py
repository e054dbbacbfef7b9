"""Measures how loud the game's two sounds reach the sound server, in the desktop game and in each browser's web
edition, so that the editions can be held to one another: the gunshot's and the hit's peak and RMS in a
recording of the null sink's monitor. A measurement, not a test; docs/PERFORMANCE.md gives a run.

    python3 tools/measure_sound_level.py [--editions desktop,chromium,firefox,webkit] [--seconds 40]
                                         [--game build/vorn_royale] [--dist build-web/dist]

Each edition runs as tools/measure_shot_delay.py runs it (its own Xvfb and sound server; the second map, the
first click unlocking a browser's sound) and fights as the fight test does: the Desert Eagle, whose 0.36 s
between shots lets each shot and each hit sound whole, one shot a press, the view turned on after each, until
the bots strike the player down or `--seconds` have passed.

Every sound heard whole is matched against the samples the game makes (src/audio/synth_sound.cpp): the hit's
tone, and the gunshot's tone under its noise (the noise differs from shot to shot). The gain that fits the made
samples to the recording, at the best of the offsets around the sound's onset, says how loud each reaches the
sink, and a gain near 0 says that no hit sounded. A shot heard without a hit gives the gunshot's own peak and
RMS over its 0.12 s; a hit sounds together with its shot, so its peak and RMS as heard are its made samples'
times its gain. Prints each sound, then the medians of each edition."""

import argparse
import math
import os
import shutil
import statistics
import tempfile
import time

from measure_shot_delay import ROOT, click_until, deploy, in_match_locked
from testkit.browsers import BROWSERS
from testkit.game import GameSession
from testkit.layout import ON_BACKDROP, ON_MAP, RECOIL_PIXELS, TURN_PIXELS, lobby_shown
from testkit.page import MAP_BUTTON, PAGE_SECONDS, PageSession
from testkit.pageserver import PageServer
from testkit.servers import SAMPLE_RATE
from testkit.timing import LOADED_HOLD_SECONDS

# The two sounds as src/vorn_win_clean.cpp and src/audio/synth_sound.cpp make them (at the recording's rate).
PEAK_AMPLITUDE = 26000
ENVELOPE_EXPONENT = 2.2
SHOT = (410.0, 80.0, 0.12, 0.35)  # start and end (Hz), seconds, the tone's share under the noise
HIT = (1200.0, 1600.0, 0.06, 1.0)
OFFSETS = range(-int(0.012 * SAMPLE_RATE), int(0.006 * SAMPLE_RATE))  # around the onset found (5 ms blocks)
HIT_GAIN_HEARD = 0.2  # of the made samples: a hit sounded with the shot (none gives about 0.02)


def made_tone(start_hz, end_hz, seconds, share):
    """The sound's tone as the game makes it, before the noise (the phase advanced before each sample)."""
    count = int(seconds * SAMPLE_RATE)
    samples, phase = [], 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / SAMPLE_RATE
        samples.append(share * math.sin(phase) * (1 - t) ** ENVELOPE_EXPONENT * PEAK_AMPLITUDE)
    return samples


def sound_onsets(heard, threshold=1500, quiet_seconds=0.1, block_seconds=0.005):
    """Where each sound heard whole begins: a block louder than `threshold` (RMS) after `quiet_seconds` of blocks
    below it, with the longer of the two sounds inside the recording."""
    block = int(block_seconds * SAMPLE_RATE)
    found, quiet = [], 0
    for start in range(0, len(heard) - block, block):
        loud = levels(heard[start:start + block])[1] > threshold
        if loud and quiet >= quiet_seconds / block_seconds and start + int(0.15 * SAMPLE_RATE) < len(heard):
            found.append(start)
        quiet = 0 if loud else quiet + 1
    return found


def best_gain(heard, onset, tone):
    """The gain that fits `tone` to the recording, at the offset around `onset` where it fits best, and that
    offset's start."""
    energy = sum(v * v for v in tone)
    best = (0.0, onset)
    for offset in OFFSETS:
        start = onset + offset
        if start < 0 or start + len(tone) > len(heard):
            continue
        gain = sum(heard[start + i] * v for i, v in enumerate(tone)) / energy
        if gain > best[0]:
            best = (gain, start)
    return best


def levels(samples):
    return max(abs(v) for v in samples), (sum(v * v for v in samples) / len(samples)) ** 0.5


def fight(game, seconds):
    """Deploys on the second map and fires single Desert Eagle shots, turning on after each; returns what the
    sink heard."""
    game.press_seconds = max(game.press_seconds, LOADED_HOLD_SECONDS)
    lobby = game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
    game.click(*ON_BACKDROP)  # the first click: a browser lets the page's sound start
    game.wait_frames(5)
    click_until(game, ON_MAP, lambda img: img.region(MAP_BUTTON) != lobby.region(MAP_BUTTON), "the second map",
                tries=3)
    deploy(game)
    game.key("2")  # the Desert Eagle: 0.36 s between shots
    game.start_listening()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and in_match_locked(game.screenshot()):
        with game.holding_mouse():
            time.sleep(LOADED_HOLD_SECONDS / 2)
        game.move_mouse_by(TURN_PIXELS, RECOIL_PIXELS)
        time.sleep(0.4)
    time.sleep(0.5)
    return game.stop_listening()


def analyse(heard):
    """Each whole sound heard: the shot's tone gain, the hit's gain, and the shot's peak and RMS when no hit
    sounded with it."""
    shot_tone, hit_tone = made_tone(*SHOT), made_tone(*HIT)
    hit_peak, hit_rms = levels(hit_tone)
    shots, hits = [], []
    for onset in sound_onsets(heard):
        shot_gain, start = best_gain(heard, onset, shot_tone)
        hit_gain, _ = best_gain(heard, onset, hit_tone)
        if hit_gain > HIT_GAIN_HEARD:
            hits.append((hit_gain, hit_peak * hit_gain, hit_rms * hit_gain))
            print("    hit  at %6.2f s: gain %.3f (shot's tone %.3f)" % (onset / SAMPLE_RATE, hit_gain, shot_gain))
        else:
            peak, rms = levels(heard[start:start + len(shot_tone)])
            shots.append((shot_gain, peak, rms))
            print("    shot at %6.2f s: gain %.3f, peak %d, RMS %.0f" % (onset / SAMPLE_RATE, shot_gain, peak, rms))
    return shots, hits


def median_row(rows):
    return [statistics.median(column) for column in zip(*rows)] if rows else [float("nan")] * 3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--editions", default="desktop," + ",".join(BROWSERS))
    parser.add_argument("--seconds", type=float, default=40.0)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "vorn_royale"))
    parser.add_argument("--dist", default=os.path.join(ROOT, "build-web", "dist"))
    args = parser.parse_args()
    results = {}
    for edition in [name.strip() for name in args.editions.split(",") if name.strip()]:
        print("%s:" % edition, flush=True)
        if edition == "desktop":
            with GameSession(sound=True, binary=os.path.abspath(args.game)) as game:
                heard = fight(game, args.seconds)
        else:
            profile = tempfile.mkdtemp(prefix="vorn-level-profile-")
            try:
                with PageServer(args.dist) as server, \
                        PageSession(BROWSERS[edition], server.url, profile, sound=True) as game:
                    heard = fight(game, args.seconds)
            finally:
                shutil.rmtree(profile, ignore_errors=True)
        results[edition] = analyse(heard)
    print("\nthe sounds at the sink (of 32,767), medians; gain: of the samples the game makes")
    print("  %-9s %25s %30s" % ("", "gunshot, alone", "hit, with its shot"))
    print("  %-9s %7s %7s %9s %5s %7s %7s %9s %5s" % ("", "peak", "RMS", "tone gain", "n", "peak", "RMS", "gain",
                                                       "n"))
    for edition, (shots, hits) in results.items():
        shot_gain, shot_peak, shot_rms = median_row(shots)
        hit_gain, hit_peak, hit_rms = median_row(hits)
        print("  %-9s %7.0f %7.0f %9.3f %5d %7.0f %7.0f %9.3f %5d" % (
            edition, shot_peak, shot_rms, shot_gain, len(shots), hit_peak, hit_rms, hit_gain, len(hits)))


if __name__ == "__main__":
    main()
