"""The window: its title and size, its class as the desktop entries name it, a close request, and a clean failure
without a display or without OpenGL 2.1."""

import configparser
import glob
import os
import subprocess
import tempfile
import unittest

from checks import check_raylib_as_named
from harness import SANITIZER_REPORTS, GameSession, game_binary, sanitizer_env, sanitizer_reports
from policy import cannot_run
from testkit.game import WINDOW_TITLE
from testkit.layout import HEIGHT, WIDTH
from testkit.servers import XServer


def release_files(pattern):
    """The files the build configured for its releases (in VORN_RELEASE_DIR) that match `pattern`."""
    release_dir = os.environ.get("VORN_RELEASE_DIR", "")
    paths = sorted(glob.glob(os.path.join(release_dir, pattern)))
    if not paths:
        cannot_run("no %s in VORN_RELEASE_DIR (%r)" % (pattern, release_dir), "run the test through CTest")
    return paths


def desktop_entries():
    """The desktop entries the build configured (installed and portable): {path: StartupWMClass}."""
    paths = release_files(os.path.join("*", "*.desktop"))
    entries = {}
    for path in paths:
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(path, encoding="utf-8")
        entries[path] = parser["Desktop Entry"].get("StartupWMClass")
    return entries


class Window(unittest.TestCase):
    def test_opens_titled_at_1280_by_720_and_a_close_request_ends_with_status_0(self):
        with GameSession() as game:
            self.assertEqual(game.title(), WINDOW_TITLE)
            self.assertEqual(game.geometry(), (WIDTH, HEIGHT))
            game.key("Escape")  # no exit key: Esc never closes the window
            game.see_the_input_read()
            self.assertTrue(game.running())
            game.close_request()
            self.assertEqual(game.wait_exit(), 0)
            # The OpenGL it was given: the newest the driver has (Mesa's software driver here offers 4.5), or the
            # one a run of the tests tells Mesa to offer instead.
            self.assertEqual(game.opengl_version(), os.environ.get("MESA_GL_VERSION_OVERRIDE", "4.5"))

    def test_its_window_class_is_the_one_its_desktop_entries_name(self):
        # A dock or a window switcher matches the running window to its menu entry by WM_CLASS: raylib's
        # windowing library names both its parts after the window's title.
        entries = desktop_entries()
        with GameSession(sound=False) as game:
            _, window_class = game.window_class()
        self.assertEqual(window_class, WINDOW_TITLE)
        self.assertEqual(len(entries), 2, "the installed and the portable entry: %s" % sorted(entries))
        for path, startup_wm_class in entries.items():
            self.assertEqual(startup_wm_class, window_class, path)

    def test_logs_the_raylib_that_its_notices_name(self):
        [notices] = release_files("copyright")
        with GameSession() as game, open(notices, encoding="utf-8") as f:
            game.close_request()
            self.assertEqual(game.wait_exit(), 0)
            check_raylib_as_named(self, game, f.read(), "the build")

    def test_without_a_usable_display_it_says_why_in_one_line_and_fails(self):
        # Each a display the window cannot open on: none at all, an X server without OpenGL (no GLX), and one
        # whose OpenGL stops at 1.4, below the 2.1 the game draws with.
        cases = [("no X server", None, {"DISPLAY": ":4095"}),
                 ("no GLX", ("-extension", "GLX"), {}),
                 ("OpenGL 1.4 only", (), {"MESA_GL_VERSION_OVERRIDE": "1.4", "MESA_GLSL_VERSION_OVERRIDE": "110"})]
        for name, xvfb_args, env in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as workdir:
                x = XServer(workdir, extra_args=xvfb_args) if xvfb_args is not None else None
                try:
                    run_env = dict(x.env() if x else os.environ, **env)
                    # Sanitized, as every session of the harness runs it: the reports go to their files, and
                    # Mesa's driver is kept loaded, or the leak check takes what it keeps for lost once a failed
                    # start unloads it (on some processors).
                    if SANITIZER_REPORTS:
                        run_env.update(sanitizer_env(game_binary(), leak_check=1))
                    game = subprocess.Popen([game_binary()], env=run_env, cwd=workdir, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, text=True)
                    try:
                        _, stderr = game.communicate(timeout=60)
                    except subprocess.TimeoutExpired:
                        game.kill()
                        raise
                finally:
                    if x:
                        x.stop()
                self.assertEqual(game.returncode, 1, "status 1, not success and not a signal: " + stderr)
                if SANITIZER_REPORTS:
                    self.assertEqual(sanitizer_reports(game.pid), [], "the sanitizers' reports")
                lines = stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, stderr)
                self.assertIn("could not open the game window", lines[0])
                self.assertIn("OpenGL 2.1", lines[0])

if __name__ == "__main__":
    unittest.main()
