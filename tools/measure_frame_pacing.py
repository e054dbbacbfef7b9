"""Measures the frames the desktop game puts on its window and the share of a CPU core it takes, in the lobby and in
a match, at the window's first size and made small: before (--uncapped-frames, every frame the machine can draw)
and after (the default, frames paced to the display), side by side in one run. A measurement, not a test;
docs/PERFORMANCE.md gives a run.

    python3 tools/measure_frame_pacing.py [--game build/vorn_royale] [--seconds 3] [--rounds 1] [--shots 10]

Each game runs in its own Xvfb and PulseAudio server, as the e2e tests run it (tools/testkit's GameSession). Each
figure is taken over `--seconds`, a second after the window took its size: the frames from the X server's DAMAGE
reports on the game's window (testkit's count_frames), the CPU time from /proc/<pid>/stat (every thread of the
game: its own, raylib's sound mixing, the software renderer's), a core's share being 100 %. A match is deployed
afresh for each size, and measured again in a fresh one when the bots ended it during the count. With `--rounds`
above 1 the two games take turns that many times and every figure is the median of its rounds.

The input delay the pacing adds: in a match with the window made small, where the paced game waits for the
display, `--shots` presses of the mouse button a second apart, each timed from the return of the xdotool command
that pressed it to the first loud sample of its sound at the sound server's null sink (tools/measure_shot_delay.py's
recording, tied to the measurement's clock); the median and the worst of each game, over every round."""

import argparse
import os
import statistics
import time

from measure_shot_delay import Recorder
from testkit.game import GameSession
from testkit.layout import BLUE, DEPLOY_FILL_POINT, DEPLOY_GREEN, HEIGHT, ON_DEPLOY, WIDTH
from testkit.timing import LOADED_HOLD_SECONDS
from testkit.x11 import count_frames

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZES = [(WIDTH, HEIGHT), (320, 180)]  # the window's first size, and small
GAMES = [("before", ["--uncapped-frames"]), ("after", [])]
SETTLE_SECONDS = 1.0  # after the window took its size, before the count
MATCH_TRIES = 3  # fresh matches for one figure, when the bots end one during the count
SHOT_PRESS_SECONDS = LOADED_HOLD_SECONDS  # longer than the slowest frame here: the game sees every press
SHOT_GAP_SECONDS = 1.0  # from one press's release to the next press: the sound of the last has ended
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")  # of /proc/<pid>/stat's CPU times, a second


def cpu_seconds(pid):
    """The CPU time of process `pid` so far, user and system, every thread."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime and stime, fields 14 and 15


def figures(game, seconds):
    """(frames a second, % of a core) of the game over the next `seconds`."""
    time.sleep(SETTLE_SECONDS)
    cpu_before, started = cpu_seconds(game.process.pid), time.monotonic()
    frames = count_frames(game.x.display, game.window, seconds)
    elapsed = time.monotonic() - started
    return frames / elapsed, 100.0 * (cpu_seconds(game.process.pid) - cpu_before) / elapsed


def crosshair_shown(game, size):
    """The match's crosshair at the window's middle: the match is on."""
    w, h = size
    return game.screenshot().count(BLUE, (w // 2 - 10, h // 2 - 10, 20, 20), tolerance=8) > 0


def deploy(game):
    """A fresh match, deployed at the window's first size, once the last one is over."""
    game.resize(WIDTH, HEIGHT)
    game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN, timeout=60)
    game.until_shown(lambda: game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS),
                     lambda image: image.pixel(*DEPLOY_FILL_POINT) != DEPLOY_GREEN, "the match")


def shot_delays(game, shots):
    """The delays, in seconds, from a press of the mouse button to its shot's sound, of `shots` presses in matches
    with the window made small (None for a press not heard: the bots may end the match between the look at it
    and the press); a match the bots end is followed by a fresh one."""
    size = SIZES[-1]
    delays = []
    while len(delays) < shots:
        deploy(game)
        game.resize(*size)
        time.sleep(SETTLE_SECONDS)
        recorder = Recorder(game.sound)
        presses = []
        try:
            while len(delays) + len(presses) < shots and crosshair_shown(game, size):
                game.xdotool("mousedown", "--window", game.window, 1)
                presses.append(time.monotonic())
                time.sleep(SHOT_PRESS_SECONDS)
                game.xdotool("mouseup", "--window", game.window, 1)
                time.sleep(SHOT_GAP_SECONDS)
        finally:
            recorder.stop()
        ends = presses[1:] + [presses[-1] + SHOT_PRESS_SECONDS + SHOT_GAP_SECONDS] if presses else []
        delays += [recorder.onset_after(pressed, until=end) for pressed, end in zip(presses, ends)]
    return delays


def measure_game(binary, options, seconds, shots):
    """{(where, size): (frames a second, % of a core)} of the game run with `options`, and its shots' delays."""
    results = {}
    with GameSession(binary, command=[binary, *options]) as game:
        for size in SIZES:
            game.resize(*size)
            results[("lobby", size)] = figures(game, seconds)
        for size in SIZES:
            for _ in range(MATCH_TRIES):
                deploy(game)
                game.resize(*size)
                measured = figures(game, seconds)
                if crosshair_shown(game, size):
                    results[("match", size)] = measured
                    break
                print("  the bots ended the match during the count: again in a fresh one", flush=True)
        delays = shot_delays(game, shots)
    return results, delays


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "vorn_royale"))
    parser.add_argument("--seconds", type=float, default=3.0)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--shots", type=int, default=10)
    args = parser.parse_args()
    binary = os.path.abspath(args.game)
    rounds = {name: [] for name, _ in GAMES}
    delays = {name: [] for name, _ in GAMES}
    for round_number in range(args.rounds):
        for name, options in GAMES:
            print("round %d, %s (%s):" % (round_number + 1, name, " ".join(options) or "the default"), flush=True)
            figures_of_round, delays_of_round = measure_game(binary, options, args.seconds, args.shots)
            rounds[name].append(figures_of_round)
            delays[name] += delays_of_round

    print("\nframes a second on the window and CPU (%% of a core) over %.0f s, median of %d round(s); "
          "load average %.1f:" % (args.seconds, args.rounds, os.getloadavg()[0]))
    print("  %-6s %-9s %23s %23s" % ("where", "window", "before: frames/s  CPU", "after: frames/s  CPU"))
    for where in ("lobby", "match"):
        for size in SIZES:
            cells = []
            for name, _ in GAMES:
                taken = [r[(where, size)] for r in rounds[name] if (where, size) in r]
                if not taken:
                    cells.append("%23s" % "no figure")
                    continue
                rate = statistics.median(fps for fps, _ in taken)
                cpu = statistics.median(share for _, share in taken)
                cells.append("%16.1f %5.0f %%" % (rate, cpu))
            print("  %-6s %-9s %s %s" % (where, "%dx%d" % size, *cells))
    if args.shots:
        print("\nshot to sound in a match at %dx%d, from the button going down to the sound server:" % SIZES[-1])
        for name, _ in GAMES:
            heard = [delay for delay in delays[name] if delay is not None]
            lost = len(delays[name]) - len(heard)
            print("  %-6s median %s ms, worst %s ms (%d shots%s)" % (
                name, "%.0f" % (1000 * statistics.median(heard)) if heard else "-",
                "%.0f" % (1000 * max(heard)) if heard else "-", len(heard), ", %d not heard" % lost if lost else ""))


if __name__ == "__main__":
    main()
