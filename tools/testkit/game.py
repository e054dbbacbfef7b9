"""The desktop game in a real window: started in an X server of its own (and a sound server of its own unless
told), driven with xdotool, seen through screenshots and heard through the null sink.

    with GameSession(binary) as game:
        game.click(*ON_MAP)
        game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)

Presses are held HOLD_SECONDS unless a session or a call says otherwise (raylib samples input once a frame).
VORN_E2E_KEEP set keeps the session's folder (the game's output, the servers' logs) when the session failed."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import time

from testkit import Unavailable
from testkit.images import Image, near
from testkit.layout import IN_STUDIO_PANEL, STUDIO_PANEL, STUDIO_PANEL_EXACT
from testkit.servers import SoundServer, XServer, require_tools
from testkit.timing import FRAME_SECONDS, HOLD_SECONDS, LOADED_HOLD_SECONDS, TRIES, until_seen, wait_until
from testkit.x11 import find_window, send_close_request, window_class, xdotool

WINDOW_TITLE = "VORN ROYALE v1.10 // WINDOWS EDITION"


class GameSession:
    """The game running in its own X server, with or without a sound server."""

    # The name its window is found by (an xdotool pattern), and how long clicks and keys are held by default.
    window_name = "^%s$" % WINDOW_TITLE.replace(".", r"\.")
    press_seconds = HOLD_SECONDS
    key_seconds = HOLD_SECONDS

    def __init__(self, binary, sound=True, env=None, screen="1920x1080x24", command=None, window_timeout=30,
                 cwd=None):
        """`command` starts the game another way than running `binary` (the Windows edition under Wine),
        `window_timeout` is how many seconds its window may take to show, and `cwd` is the folder it runs in (a
        folder of the session's own unless given)."""
        if not binary:
            raise Unavailable("no game to run", "build it (scripts/setup) and name it")
        self.binary = binary
        self.command = command or [self.binary]
        self.window_timeout = window_timeout
        self.want_sound = sound
        self.extra_env = env or {}
        self.screen = screen
        self.cwd = cwd
        self.x = None
        self.sound = None
        self.process = None
        self.window = None

    # ---- life ----

    def __enter__(self):
        require_tools("xdotool", "import")
        self.workdir = tempfile.mkdtemp(prefix="vorn-e2e-")
        try:
            self.x = self.start_x_server()
            env = dict(os.environ, DISPLAY=self.x.display, HOME=self.workdir)
            if self.want_sound:
                self.sound = SoundServer(self.workdir)
                env.update(self.sound.client_env())
            else:
                # No sound server at all: the game must run silently.
                env["XDG_RUNTIME_DIR"] = self.workdir
                env["PULSE_SERVER"] = "unix:" + os.path.join(self.workdir, "no-such-socket")
            env.update(self.extra_env)
            self.env = env
            self.start_desktop()
            self.stdout_path = os.path.join(self.workdir, "game.out")
            self.stderr_path = os.path.join(self.workdir, "game.err")
            with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
                self.process = subprocess.Popen(self.command, cwd=self.cwd or self.workdir, env=env, stdout=out,
                                                stderr=err)
            self.window = self._find_window(self.window_timeout)
            self.wait_frames()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.x:
            self.stop_desktop()
        if self.sound:
            self.sound.stop()
        if self.x:
            self.x.stop()
        if exc_type is None or os.environ.get("VORN_E2E_KEEP") is None:
            shutil.rmtree(self.workdir, ignore_errors=True)
        else:
            print("e2e: kept", self.workdir)
        return False

    def start_x_server(self):
        """The X server the game draws on: an Xvfb of the session's own (a Wayland desktop's XWayland instead in
        testkit.wayland), with `display`, `env()` and `stop()`."""
        return XServer(self.workdir, self.screen)

    def start_desktop(self):
        """Starts what shares the screen with the game, once the X server runs and before the game starts: nothing
        in a session of its own; a session on a desktop (a window manager, another program's window) does here."""

    def stop_desktop(self):
        """Ends what start_desktop started, before the X server ends."""

    def _find_window(self, timeout=30):
        window = find_window(self.x.display, self.window_name, timeout, alive=self.running,
                             search=lambda *args: self.xdotool(*args, check=False))
        if window:
            return window
        if not self.running():
            raise AssertionError("the game exited with %d before its window showed: %s"
                                 % (self.process.returncode, self.stderr()))
        raise AssertionError("the game window did not show within %d s" % timeout)

    def wait_exit(self, timeout=15):
        """The game's exit status, once it has ended by itself."""
        return self.process.wait(timeout=timeout)

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def opengl_version(self):
        """The OpenGL version the driver gave the game's window, as raylib reports it on stdout ("4.5", "2.1"):
        complete once the game has ended, since its stdout is a file and buffered."""
        with open(self.stdout_path, "rb") as f:
            found = re.search(rb"> Version: +([0-9]+\.[0-9]+)", f.read())
        return found.group(1).decode() if found else None

    def raylib_version(self):
        """The raylib version the game logs as it starts ("Initializing raylib 6.0"): complete once the game has
        ended, since its stdout is a file and buffered."""
        with open(self.stdout_path, "rb") as f:
            found = re.search(rb"Initializing raylib (\S+)", f.read())
        return found.group(1).decode() if found else None

    def running(self):
        return self.process.poll() is None

    # ---- input ----

    def xdotool(self, *args, check=True):
        return xdotool(self.x.display, *args, check=check)

    def x_env(self):
        return self.x.env()

    def key(self, name, hold=None):
        """Presses a key (an X keysym such as "o", "Escape", "shift+f") and holds it for `hold` seconds (the
        session's key_seconds unless given)."""
        keys = name.split("+")
        for k in keys:
            self.xdotool("keydown", "--window", self.window, k)
        time.sleep(self.key_seconds if hold is None else hold)
        for k in reversed(keys):
            self.xdotool("keyup", "--window", self.window, k)
        self.wait_frames(2)

    @contextlib.contextmanager
    def holding_key(self, name):
        self.xdotool("keydown", "--window", self.window, name)
        try:
            yield
        finally:
            self.xdotool("keyup", "--window", self.window, name)

    def move_mouse(self, x, y):
        self.xdotool("mousemove", "--window", self.window, x, y)

    def move_mouse_by(self, dx, dy, steps=1):
        """Moves the mouse by (dx, dy) pixels in `steps` relative motions, a few frames apart, as a hand does;
        with the cursor captured this is what turns the view and walks the hidden cursor."""
        for i in range(steps):
            step_x = dx * (i + 1) // steps - dx * i // steps
            step_y = dy * (i + 1) // steps - dy * i // steps
            self.xdotool("mousemove_relative", "--", step_x, step_y)
            self.wait_frames(2)

    def click(self, x=None, y=None, hold=None):
        """A left click at window pixel (x, y), or where the mouse is, held `hold` seconds (the session's
        press_seconds unless given)."""
        self._press_and_release(x, y, hold, window_stays=True)
        self.wait_frames(2)

    def click_that_may_quit(self, x=None, y=None, hold=None):
        """A left click at (x, y), or where the mouse is, that may end the game: its window may be gone before
        the button is let go."""
        self._press_and_release(x, y, hold, window_stays=False)

    def _press_and_release(self, x, y, hold, window_stays):
        if x is not None:
            self.move_mouse(x, y)
            time.sleep(0.1)
        self.xdotool("mousedown", "--window", self.window, 1)
        time.sleep(self.press_seconds if hold is None else hold)
        self.xdotool("mouseup", "--window", self.window, 1, check=window_stays)

    def press_until_exit(self, x, y, timeout=15):
        """Holds the left button down at (x, y) until the game ends, and returns its exit status: a click that
        quits counts on the press, in the first frame that sees the button down, however slow; a short press
        can fall between two slow frames and be lost."""
        self.move_mouse(x, y)
        time.sleep(0.1)
        self.xdotool("mousedown", "--window", self.window, 1)
        try:
            return self.wait_exit(timeout)
        finally:
            self.xdotool("mouseup", "--window", self.window, 1, check=False)

    @contextlib.contextmanager
    def holding_mouse(self):
        self.xdotool("mousedown", "--window", self.window, 1)
        try:
            yield
        finally:
            self.xdotool("mouseup", "--window", self.window, 1)

    def see_the_input_read(self):
        """Proves that the game has read every input sent to it so far, before a check that one of them did
        nothing: O opens the outfit studio, in the lobby and in a match alike, and the game reads its input in the
        order it was sent, so once the panel shows, whatever came before O was read too. O closes the studio
        again, and the panel is seen gone. O is held LOADED_HOLD_SECONDS, longer than the slowest frame of a
        loaded machine."""
        try:
            self.key("o", hold=LOADED_HOLD_SECONDS)
        except RuntimeError:  # xdotool's, on a window that is gone: the game is ending, or has ended
            try:
                status = self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                raise AssertionError("the game's window went away before O was read") from None
            raise AssertionError("the game ended (status %d) before O was read" % status) from None
        self.wait_for_pixel(*IN_STUDIO_PANEL, STUDIO_PANEL, tolerance=12)
        self.key("o", hold=LOADED_HOLD_SECONDS)
        # Closed again, before anything else is pressed: a studio still open would answer the next wait for it.
        self.wait_for(lambda image: not near(image.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, STUDIO_PANEL_EXACT),
                      message="the studio closed again")

    def close_request(self):
        send_close_request(self.x.display, self.window)

    def resize(self, width, height):
        self.xdotool("windowsize", "--sync", self.window, width, height)
        self.wait_frames(3)

    # ---- what the player sees ----

    def geometry(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_for_geometry(self, size, timeout=10):
        """Waits until the window has `size` (width, height) and returns the size it has then."""
        wait_until(lambda: self.geometry() == size, timeout)
        return self.geometry()

    def title(self):
        return self.xdotool("getwindowname", self.window).strip()

    def window_class(self):
        """The window's WM_CLASS, (instance name, class name)."""
        return window_class(self.x.display, self.window)

    def screenshot(self, save_as=None):
        """The window as the player sees it; `save_as` also keeps it in that file (PNG for a .png name)."""
        # A window that goes away during the capture can leave `import` waiting for ever: a game that has
        # ended says so at once instead.
        if self.process.poll() is not None:
            raise AssertionError("the game ended with status %d: %s" % (self.process.returncode, self.stderr()))
        data = subprocess.run(["import", "-silent", "-window", str(self.window), "-depth", "8", "ppm:-"],
                              env=self.x_env(), capture_output=True, check=True, timeout=60).stdout
        image = Image.from_bytes(data)
        if save_as:
            image.save(save_as)
        return image

    def wait_frames(self, count=3, frame_seconds=FRAME_SECONDS):
        """Gives the game time to run `count` frames under software rendering."""
        time.sleep(count * frame_seconds)

    def wait_for(self, condition, timeout=10, message="condition"):
        """Takes screenshots until `condition(image)` holds; returns that image."""
        def seen():
            image = self.screenshot()
            return image if condition(image) else None

        image = wait_until(seen, timeout)
        if image is None:
            raise AssertionError("timed out waiting for " + message)
        return image

    def until_shown(self, act, condition, what, timeout_per_try=10, tries=TRIES):
        """Acts (`act()`, a press) until `condition(image)` holds within `timeout_per_try` seconds of it, `tries`
        times at most, where inputs get lost now and then; returns the screenshot that shows it."""
        return until_seen(act, lambda: self.wait_for(condition, timeout_per_try, what), what, tries)

    def wait_for_pixel(self, x, y, color, timeout=10, tolerance=2):
        return self.wait_for(lambda img: near(img.pixel(x, y), color, tolerance), timeout,
                             "pixel (%d, %d) to be %s" % (x, y, color))

    # ---- what the player hears ----

    def start_listening(self):
        if not self.sound:
            raise RuntimeError("this session has no sound server")
        self.sound.start_recording(os.path.join(self.workdir, "heard.raw"))

    def stop_listening(self):
        return self.sound.stop_recording()
