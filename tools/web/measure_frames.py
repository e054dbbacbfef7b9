"""Measures the web edition in each browser beside the native game, in one run: the time from opening the page
to its first lobby frame, and the match frame with a given number of cover blocks. A measurement, not a test;
docs/PERFORMANCE.md gives a run.

    python3 tools/web/measure_frames.py [--browsers chromium,firefox] [--blocks 0 1000] [--frames 60]
                                        [--start-ups 5] [--build build-web] [--native build]

It builds the measurement-only vorn_web_measure next to the game in the web build folder (scripts/build-web
made it), serves the page CMake made there from web/index.html and the build folder on 127.0.0.1 with one script
added to the page (the shared server, tools/testkit/pageserver.py), and opens it in each browser in its own Xvfb
(the shared launcher, tools/testkit/browsers.py): a 1280x720 window, WebGL in software, the frame-rate limit and
vsync off, so that a frame takes as long as it costs. The native game is measured in the same run by the
benchmark (vorn_bench in the native build folder, built by scripts/bench or scripts/test), in an Xvfb of its own.

- Start-up: the real game's page; the time from the start of the page's navigation to the end of the game's
  first frame (the lobby), as the page's own clock gives it. Median of the start-ups.
- Match frames: vorn_web_measure, the game's own start-up and RunFrame in the benchmark's scenes (StartMatch,
  the blocks placed over a disc by the game's own rule, the player standing, no input). For each timed frame,
  the time between two frames of the browser (requestAnimationFrame to requestAnimationFrame: the whole frame,
  the WebGL work in the browser's GPU process included) and the time of RunFrame alone (emscripten's
  preMainLoop to postMainLoop: the WebAssembly, its WebGL calls issued but not waited for). Medians.
- Native: vorn_bench's `game wall` column for the same scenes, and its start-up to the first frame."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, ".."))

from testkit.browsers import chosen  # noqa: E402
from testkit.page import page_report  # noqa: E402
from testkit.pageserver import PageServer  # noqa: E402
from testkit.servers import XServer  # noqa: E402

SETTLE_FRAMES = 60  # before timing: the bots start walking and the first frames compile the shaders
# Frames timed by default: the settling and timed frames must all be match frames. A slow browser's frames run
# the match at 0.05 s each, and the bots strike the player down some 8 s into it, which would end the match
# and time lobby frames; 60 + 60 frames make 6 s at most.
TIMED_FRAMES = 60
# vorn_bench's frames a round and rounds of each scene (it reports the median frame): a round must end before
# the bots strike the player down, as in scripts/bench.
NATIVE_FRAMES = 20
NATIVE_ROUNDS = 10
# vorn_bench's rows: the figure, then game CPU, floor CPU, ratio, game wall, ...
NATIVE_FRAME_ROW = r"match frame CPU ms, (\d+) blocks\s+\S+\s+\S+\s+\S+\s+(\S+)"
NATIVE_START_ROW = r"start-up CPU ms to first frame\s+\S+\s+\S+\s+\S+\s+(\S+)"

# Added to the page: emscripten's hooks around every frame, and the report when enough frames were timed.
TIMER = """
<script>
"use strict";
(function () {
  const settleFrames = %(settle)d, timedFrames = %(frames)d;
  let frame = 0, start = 0, last = 0, firstFrameMs = 0, reported = false;
  const work = [], period = [];
  function report() {
    reported = true;
    fetch("/report", {method: "POST", body: JSON.stringify({firstFrameMs, work, period})});
  }
  function tick(now) {
    if (frame > settleFrames && last) period.push(now - last);
    last = now;
    if (!reported) requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
  Module.preMainLoop = function () { start = performance.now(); };
  Module.postMainLoop = function () {
    const end = performance.now();
    frame += 1;
    if (frame === 1) firstFrameMs = end;
    if (frame > settleFrames) work.push(end - start);
    if (!reported && work.length >= timedFrames) report();
  };
})();
</script>
"""


def run_page(browser, build_dir, program, query, frames, settle, timeout, screenshot=None):
    """Opens `program`'s page with the timer in `browser`, under its own Xvfb; the page's report."""
    timer = TIMER % {"frames": frames, "settle": settle}

    def edit_page(page):
        return page.replace('"vorn_royale.js"', '"%s.js"' % program).replace("</body>", timer + "</body>")

    with PageServer(build_dir, edit_page=edit_page) as server:
        return page_report(browser, server, server.url + query, timeout, "measure_frames", unthrottled=True,
                           screenshot=screenshot)


def run_native(native_dir, blocks):
    """vorn_bench in its own Xvfb: {blocks: game wall ms a frame} and the wall ms of its start-up."""
    bench = os.path.join(native_dir, "vorn_bench")
    subprocess.run(["cmake", "--build", native_dir, "--target", "vorn_bench"], check=True, stdout=subprocess.DEVNULL)
    workdir = tempfile.mkdtemp(prefix="vorn-native-measure-")
    x = XServer(workdir)
    try:
        frame_ms = {}
        start_up_ms = None
        for count in blocks:
            run = subprocess.run([bench, "--frames", str(NATIVE_FRAMES), "--rounds", str(NATIVE_ROUNDS),
                                  "--blocks", str(count)], env=x.env(),
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit("measure_frames: vorn_bench failed: " + run.stderr.strip())
            out = run.stdout
            frame_ms.update({int(b): float(ms) for b, ms in re.findall(NATIVE_FRAME_ROW, out)})
            start_up_ms = float(re.search(NATIVE_START_ROW, out).group(1))
        return frame_ms, start_up_ms
    finally:
        x.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--browsers", default=None, help="comma-separated: chromium,firefox (all by default)")
    parser.add_argument("--blocks", type=int, nargs="*", default=[0, 1000])
    parser.add_argument("--frames", type=int, default=TIMED_FRAMES)
    parser.add_argument("--start-ups", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--native", default=os.path.join(ROOT, "build"),
                        help="the native build folder whose vorn_bench is measured beside; '' for none")
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("--screenshot", help="saves the screen at the end of each scene as PATH-BROWSER-BLOCKS.png")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["cmake", "--build", build_dir, "--target", "vorn_web_measure"], env=env, check=True,
                   stdout=subprocess.DEVNULL)

    print("%-12s %-36s %10s %12s" % ("browser", "figure (medians)", "frame ms", "RunFrame ms"))
    for browser in chosen(args.browsers):
        for blocks in args.blocks:
            shot = "%s-%s-%d.png" % (args.screenshot, browser.name, blocks) if args.screenshot else None
            report = run_page(browser, build_dir, "vorn_web_measure", "?blocks=%d" % blocks, args.frames,
                              SETTLE_FRAMES, args.timeout, shot)
            print("%-12s %-36s %10.2f %12.2f" % (browser.name, "match frame, %d blocks" % blocks,
                                                  statistics.median(report["period"]),
                                                  statistics.median(report["work"])), flush=True)
        if args.start_ups:
            first = [run_page(browser, build_dir, "vorn_royale", "", 1, 0, args.timeout)["firstFrameMs"]
                     for _ in range(args.start_ups)]
            print("%-12s %-36s %10.0f   (of %s)" % (browser.name, "page opened to first lobby frame ms",
                                                     statistics.median(first), " ".join("%.0f" % f for f in first)),
                  flush=True)
    if args.native:
        frame_ms, start_up_ms = run_native(os.path.abspath(args.native), args.blocks)
        for blocks in args.blocks:
            print("%-12s %-36s %10.2f %12s" % ("native", "match frame, %d blocks" % blocks, frame_ms[blocks], "-"))
        print("%-12s %-36s %10.0f" % ("native", "start-up to first frame ms", start_up_ms), flush=True)


if __name__ == "__main__":
    main()
