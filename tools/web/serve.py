"""Serves the web edition's page on 127.0.0.1 only, for scripts/serve-web, through the server the web tests and the
measurements use (tools/testkit/pageserver.py):

    python3 tools/web/serve.py [--port N] [--dir FOLDER]

serves FOLDER (build-web/dist/ unless told); port 0 takes a free one. The first line printed is the address to
open."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from testkit.pageserver import PageServer  # noqa: E402

DEFAULT_DIR = os.path.join(HERE, "..", "..", "build-web", "dist")


def main():
    parser = argparse.ArgumentParser(description="Serves the web edition on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=DEFAULT_DIR)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.dir, "index.html")):
        sys.exit("serve-web: no page in %s: scripts/build-web builds it" % args.dir)
    server = PageServer(args.dir, port=args.port)
    print(server.url, flush=True)
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
