"""Why the hair showed through the operative's face in WebKit: tools/web/depth_probe.html draws the lobby head and
its hair as the game's library does, without the game, once with the vertex shader in medium precision (the
library's default shaders ask for it) and once in high precision, and counts the columns of the head where the
hair's colour shows below the skin. A measurement, not a test.

    python3 tools/web/probe_depth.py [--browsers chromium,firefox,webkit]

Each browser of tools/testkit/browsers.py opens the page in its own Xvfb; the page reports over the shared server."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from testkit.browsers import chosen  # noqa: E402
from testkit.page import page_report  # noqa: E402
from testkit.pageserver import PageServer  # noqa: E402

PAGE_SECONDS = 90  # the browser's start and the page's eight drawings, WebGL in software


def probe(browser):
    with PageServer(HERE, page=os.path.join(HERE, "depth_probe.html")) as server:
        return page_report(browser, server, server.url, PAGE_SECONDS, "probe_depth")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--browsers", default=None, help="comma-separated names (default: every browser)")
    args = parser.parse_args()
    print("%-26s %-8s %5s %9s %11s  %s" % ("browser", "vertex", "turn", "streaked", "skin px", "context"))
    for browser in chosen(args.browsers):
        report = probe(browser)
        for run in report["runs"]:
            print("%-26s %-8s %5.1f %9d %11d  %s" % (browser.label, run["precision"], run["turn"],
                                                     run["streakedColumns"], run["skinPixels"], run["context"]))


if __name__ == "__main__":
    main()
