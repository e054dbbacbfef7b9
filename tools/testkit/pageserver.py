"""Serves a folder on 127.0.0.1 only, .wasm as application/wasm, in a thread of its own: the web edition's page for
scripts/serve-web, the web tests and the measurements. The page can be edited on the way out (a script added for
a test or a measurement), and what pages POST to /report is kept. The standard library alone: serving needs
nothing the tests install.

    with PageServer(folder, edit_page=lambda page: page.replace(...)) as server:
        ... open server.url ...
        report = server.wait_for_report(timeout)"""

import functools
import http.server
import json
import os
import threading

PAGE_PATHS = ("/", "/index.html")


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8"}

    def __init__(self, *args, page=None, edit_page=None, reports=None, **kwargs):
        self.page = page  # the page's file, when it is not the folder's index.html
        self.edit_page = edit_page
        self.reports = reports
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if self.path.split("?")[0] in PAGE_PATHS and (self.page or self.edit_page):
            with open(self.page or os.path.join(self.directory, "index.html"), encoding="utf-8") as f:
                text = f.read()
            body = (self.edit_page(text) if self.edit_page else text).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            super().do_GET()

    def do_POST(self):
        if self.path != "/report":
            self.send_error(404)
            return
        self.reports.append(json.loads(self.rfile.read(int(self.headers["Content-Length"]))))
        self.send_response(204)
        self.end_headers()
        self.server.report_arrived.set()

    def end_headers(self):
        # Every load gets the build as it is now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


class PageServer:
    """Serves `folder` on 127.0.0.1 at a free port, in a thread, until stop(). `page` is served at / instead of
    the folder's index.html; `edit_page(text)` returns the page as it is sent."""

    def __init__(self, folder, page=None, edit_page=None, port=0):
        self.reports = []
        handler = functools.partial(PageHandler, directory=folder, page=page, edit_page=edit_page,
                                    reports=self.reports)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.server.report_arrived = threading.Event()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def wait_for_report(self, timeout):
        """The first report a page POSTed to /report, or None when none came within `timeout` seconds."""
        return self.reports[0] if self.server.report_arrived.wait(timeout) else None

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False
