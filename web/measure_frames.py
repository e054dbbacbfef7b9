"""Measures the web edition in Chromium: the time from opening the page to its first lobby frame, and the match
frame with a given number of cover blocks. A measurement, not a test; docs/PERFORMANCE.md gives a run.

    python3 web/measure_frames.py [--blocks 0 1000] [--frames 200] [--start-ups 5] [--build build-web]

It builds the measurement-only vorn_web_measure next to the game in the web build folder (scripts/build-web
made it), serves web/index.html and the build folder on 127.0.0.1 with one script added to the page, and opens
it in Chromium in its own Xvfb: a 1280x720 app window, WebGL from SwiftShader, the frame-rate limit and vsync
off, so that a frame takes as long as it costs.

- Start-up: the real game's page; the time from the start of the page's navigation to the end of the game's
  first frame (the lobby), as the page's own clock gives it. Median of the start-ups.
- Match frames: vorn_web_measure, the game's own start-up and RunFrame in the benchmark's scenes (StartMatch,
  the blocks placed over a disc by the game's own rule, the player standing, no input). For each timed frame,
  the time between two frames of the browser (requestAnimationFrame to requestAnimationFrame: the whole frame,
  the WebGL work in Chromium's GPU process included) and the time of RunFrame alone (emscripten's preMainLoop
  to postMainLoop: the WebAssembly, its WebGL calls issued but not waited for). Medians."""

import argparse
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import XServer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SETTLE_FRAMES = 60  # before timing: the bots start walking and the first frames compile the shaders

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


def serve(build_dir, program, frames, settle):
    """A server of the build folder whose page loads `program` and carries the timer."""
    reports = []
    done = threading.Event()
    timer = TIMER % {"frames": frames, "settle": settle}

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=build_dir, **kwargs)

        def do_GET(self):
            if self.path.split("?")[0] in ("/", "/index.html"):
                with open(os.path.join(HERE, "index.html"), encoding="utf-8") as f:
                    page = f.read().replace('"vorn_royale.js"', '"%s.js"' % program)
                page = page.replace("</body>", timer + "</body>").encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(page)))
                self.end_headers()
                self.wfile.write(page)
            else:
                super().do_GET()

        def do_POST(self):
            reports.append(json.loads(self.rfile.read(int(self.headers["Content-Length"]))))
            self.send_response(204)
            self.end_headers()
            done.set()

        def log_message(self, format, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, reports, done


def run_page(build_dir, program, query, frames, settle, timeout, screenshot=None):
    server, reports, done = serve(build_dir, program, frames, settle)
    workdir = tempfile.mkdtemp(prefix="vorn-web-measure-")
    x = XServer(workdir)
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], query)
    browser = subprocess.Popen(
        ["chromium", "--no-sandbox", "--test-type", "--user-data-dir=" + os.path.join(workdir, "profile"),
         "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic", "--password-store=basic",
         "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-gpu-vsync",
         "--disable-frame-rate-limit", "--window-position=0,0", "--window-size=1280,720", "--app=" + url],
        env=dict(os.environ, DISPLAY=x.display, HOME=workdir), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    try:
        if not done.wait(timeout):
            raise SystemExit("measure_frames: no report from %s within %d s" % (url, timeout))
        if screenshot:
            subprocess.run(["import", "-window", "root", "-crop", "1280x720+0+0", screenshot],
                           env=dict(os.environ, DISPLAY=x.display), check=True)
        return reports[0]
    finally:
        browser.kill()
        browser.wait(timeout=20)
        x.stop()
        server.shutdown()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--blocks", type=int, nargs="*", default=[0, 1000])
    parser.add_argument("--frames", type=int, default=200)
    parser.add_argument("--start-ups", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build-web"))
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("--screenshot", help="saves the screen at the end of each scene as PATH-BLOCKS.png")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["cmake", "--build", build_dir, "--target", "vorn_web_measure"], env=env, check=True,
                   stdout=subprocess.DEVNULL)

    print("%-36s %10s %12s" % ("figure (Chromium, medians)", "frame ms", "RunFrame ms"))
    for blocks in args.blocks:
        shot = "%s-%d.png" % (args.screenshot, blocks) if args.screenshot else None
        report = run_page(build_dir, "vorn_web_measure", "?blocks=%d" % blocks, args.frames, SETTLE_FRAMES,
                          args.timeout, shot)
        print("%-36s %10.2f %12.2f" % ("match frame, %d blocks" % blocks, statistics.median(report["period"]),
                                        statistics.median(report["work"])), flush=True)
    if args.start_ups:
        first = [run_page(build_dir, "vorn_royale", "", 1, 0, args.timeout)["firstFrameMs"]
                 for _ in range(args.start_ups)]
        print("%-36s %10.0f   (of %s)" % ("page opened to first lobby frame ms", statistics.median(first),
                                           " ".join("%.0f" % f for f in first)))


if __name__ == "__main__":
    main()
