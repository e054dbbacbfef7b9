"""Serves the web edition's page (build-web/dist/ unless told) on 127.0.0.1 only, .wasm as application/wasm.

    python3 web/serve.py [--port N] [--dir FOLDER]

Port 0 takes a free one. The first line printed is the address to open."""

import argparse
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8"}

    def end_headers(self):
        # Every load gets the build as it is now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serves the web edition on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=os.path.join(here, "..", "build-web", "dist"))
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.dir, "index.html")):
        sys.exit("serve-web: no page in %s: scripts/build-web builds it" % args.dir)
    handler = functools.partial(PageHandler, directory=args.dir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
