"""Plays the real game in a real window, for the end-to-end tests.

Every test gets an X server of its own (Xvfb), and a PulseAudio server of its own with a null sink whose
monitor the test can record. The game is driven with xdotool, seen through screenshots and heard through the
sink. raylib samples input once a frame, so every press is held for at least 100 ms.

    with GameSession() as game:
        game.click(100, 106)
        game.wait_for_pixel(50, 100, (22, 30, 46))
"""

import contextlib
import ctypes
import ctypes.util
import glob
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

WINDOW_TITLE = "VORN ROYALE v1.10 // WINDOWS EDITION"
# Set when the game under test was built with AddressSanitizer and UndefinedBehaviorSanitizer: the folder their
# reports go to. Every session then ends through a close request, so that the leak check runs at its exit.
SANITIZER_REPORTS = os.environ.get("VORN_SANITIZER_REPORTS")
LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan-suppressions.txt")
# The exit status of tests/e2e/run_tests.py when a test was skipped and none failed: CTest reports it as skipped
# (SKIP_RETURN_CODE in tests/CMakeLists.txt), never as passed.
SKIPPED_STATUS = 77
# The Debian package of each program the tests run: a missing one is named with what to install.
TOOL_PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "convert": "imagemagick",
                 "pulseaudio": "pulseaudio", "pactl": "pulseaudio-utils", "parec": "pulseaudio-utils",
                 "openbox": "openbox", "xcalc": "x11-apps"}
HOLD_SECONDS = 0.25  # longer than a frame under software rendering: raylib samples input once a frame
SAMPLE_RATE = 22050  # of the recording made from the null sink's monitor


def cannot_run(why, remedy):
    """Ends a test that cannot run here: `why` says what is missing, `remedy` what installs or makes it. With
    CI=true that is a failure, so that a missing install step cannot hide behind a green run; elsewhere the test
    is skipped, and CTest reports the skip."""
    line = "cannot run: %s: %s" % (why, remedy)
    if os.environ.get("CI") == "true":
        raise AssertionError(line)
    raise unittest.SkipTest(line)


def require_tools(*tools):
    """Ends the test through cannot_run, naming the package to install, when one of `tools` is not on the PATH."""
    for tool in tools:
        if not shutil.which(tool):
            cannot_run("no %s on the PATH" % tool, "scripts/setup --tests installs it (Debian package %s)"
                       % TOOL_PACKAGES.get(tool, tool))


def built_program(variable, what):
    """The path the environment variable `variable` gives of a built program (`what`), through cannot_run when
    it names none: CTest sets it."""
    path = os.environ.get(variable)
    if not path or not os.path.exists(path):
        cannot_run("%s does not name %s" % (variable, what), "run the test through CTest, after scripts/setup --tests")
    return path


def game_binary():
    return built_program("VORN_GAME", "the built game")


class Image:
    """An RGB screenshot."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels

    @classmethod
    def from_ppm(cls, data):
        # P6 header: magic, width, height, maxval, each separated by white space, then the raw pixels.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit PPM screenshot")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[pos:pos + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def count(self, color, box=None, tolerance=0):
        """How many pixels of `box` (x, y, w, h; the whole image by default) are within `tolerance` of `color`."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        found = 0
        for y in range(y0, y0 + h):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x0 + w) * 3]
            for i in range(0, len(row), 3):
                if all(abs(row[i + k] - color[k]) <= tolerance for k in range(3)):
                    found += 1
        return found

    def bounds(self, color, box=None, tolerance=0):
        """The smallest (x0, y0, x1, y1), edges included, holding every pixel of `box` near `color`; None if none is."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        found = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                 if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), color))]
        if not found:
            return None
        xs, ys = [x for x, _ in found], [y for _, y in found]
        return min(xs), min(ys), max(xs), max(ys)

    def region(self, box):
        """The raw pixels of `box` (x, y, w, h), to compare one area of two screenshots."""
        x0, y0, w, h = box
        return b"".join(self.pixels[((y * self.width) + x0) * 3:((y * self.width) + x0 + w) * 3]
                        for y in range(y0, y0 + h))

    def changed_pixels(self, other, box):
        """How many pixels of `box` differ between this screenshot and `other`."""
        a, b = self.region(box), other.region(box)
        return sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.pixels)


def near(actual, expected, tolerance=2):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


class XServer:
    """An Xvfb server on a display number of its own."""

    def __init__(self, workdir, size="1920x1080x24", extra_args=()):
        """`extra_args` go to Xvfb as they are, for instance ("-extension", "GLX") for a server without OpenGL."""
        require_tools("Xvfb")
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp", "-noreset",
             *extra_args],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=open(os.path.join(workdir, "xvfb.log"), "wb"))
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start; see xvfb.log")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class SoundServer:
    """A private PulseAudio server whose only sink is a null sink; its monitor records what the game plays."""

    SINK = "vorn_test_sink"

    def __init__(self, workdir):
        require_tools("pulseaudio", "pactl", "parec")
        self.dir = os.path.join(workdir, "pulse")
        os.makedirs(self.dir, exist_ok=True)
        self.socket = os.path.join(self.dir, "native")
        self.env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir, PULSE_RUNTIME_PATH=self.dir,
                        PULSE_SERVER="unix:" + self.socket)
        self.env.pop("DISPLAY", None)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-target=stderr",
             "--load=module-null-sink sink_name=%s rate=44100" % self.SINK,
             "--load=module-native-protocol-unix auth-anonymous=1 socket=%s" % self.socket],
            env=self.env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(workdir, "pulse.log"), "wb"))
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                break
            if self.process.poll() is not None:
                raise RuntimeError("pulseaudio exited; see pulse.log")
            time.sleep(0.1)
        else:
            raise RuntimeError("pulseaudio did not answer")
        self.recording = None

    def start_recording(self, path, sink=None):
        """Records what plays on `sink` (the server's own null sink unless named) into `path`."""
        self.record_path = path
        self.recording = subprocess.Popen(
            ["parec", "--device=%s.monitor" % (sink or self.SINK), "--format=s16le", "--channels=1",
             "--rate=%d" % SAMPLE_RATE, "--raw", "--latency-msec=20"],
            env=self.env, stdout=open(path, "wb"), stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def stop_recording(self):
        """The recorded samples, as signed 16-bit integers."""
        self.recording.terminate()
        self.recording.wait(timeout=10)
        self.recording = None
        with open(self.record_path, "rb") as f:
            data = f.read()
        return struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])

    def stop(self):
        if self.recording:
            self.recording.kill()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def sanitizer_option_path(path):
    """`path` as the value of a sanitizer option: quoted, so that a space in it (a checkout in "My Projects")
    does not end the value there; the sanitizers read a value in double quotes up to the closing one."""
    if '"' in path:
        raise ValueError("a sanitizer option cannot hold a path with a double quote: " + path)
    return '"%s"' % path


def sanitizer_env(binary, leak_check):
    """The environment a sanitized game runs in: reports into SANITIZER_REPORTS, one file a process, and Mesa's
    software driver loaded from the start. Mesa unloads that driver when the window closes, before the leak
    check at exit: its own objects then look lost, and the check cannot even name the driver in their stacks.
    Kept loaded, they stay reachable from it, and what the check reports is the game's or raylib's."""
    asan_runtime = re.search(r"(\S*libasan\.so\S*) => (\S+)",
                             subprocess.run(["ldd", binary], capture_output=True, text=True).stdout)
    # The driver of the game's own architecture: beside the native Mesa a machine may carry arm64's or i386's,
    # and a driver of another architecture fails to load and looks leaked.
    triplet = os.path.basename(os.path.dirname(asan_runtime.group(2))) if asan_runtime else None
    drivers = [d for d in ["/usr/lib/%s/dri/swrast_dri.so" % triplet] if triplet and os.path.exists(d)]
    env = {"ASAN_OPTIONS": "detect_leaks=%d:log_path=%s"
                           % (leak_check, sanitizer_option_path(os.path.join(SANITIZER_REPORTS, "asan"))),
           "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0"
                           % sanitizer_option_path(os.path.abspath(LSAN_SUPPRESSIONS)),
           "UBSAN_OPTIONS": "print_stacktrace=1:log_path=%s"
                            % sanitizer_option_path(os.path.join(SANITIZER_REPORTS, "ubsan"))}
    if asan_runtime and drivers:
        env["LD_PRELOAD"] = asan_runtime.group(2) + ":" + drivers[0]  # the sanitizer's runtime must come first
    return env


def sanitizer_reports(pid):
    """The text of every report a sanitizer wrote for process `pid`."""
    found = []
    for path in sorted(glob.glob(os.path.join(SANITIZER_REPORTS, "*.%d" % pid))):
        with open(path, errors="replace") as f:
            found.append(f.read())
    return found


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class ClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]


@contextlib.contextmanager
def x_connection(display):
    """Xlib, with the prototypes of the calls made here, and a connection to `display`: (xlib, connection)."""
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ClassHint)]
    xlib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
        ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + display)
    try:
        yield xlib, dpy
    finally:
        xlib.XCloseDisplay(dpy)


class XImageHead(ctypes.Structure):
    """The first fields of Xlib's XImage: where its pixels are and how they are laid out."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def window_pixels(display, window, box):
    """The RGB pixels of `box` (x, y, w, h) of a window on a 24-bit screen, read straight from the X server: a
    small area at once, where a screenshot of the whole window starts a program and parses a large image."""
    return b"".join(bytes((row[i + 2], row[i + 1], row[i])) for row in window_rows(display, window, box)
                    for i in range(0, len(row), 4))


def window_rows(display, window, box):
    """The rows of `box` (x, y, w, h) of a window on a 24-bit screen as the X server keeps them, four bytes a
    pixel (blue, green, red, unused): what two reads of a large area are compared on, quickly."""
    x0, y0, w, h = box
    with x_connection(display) as (xlib, dpy):
        xlib.XGetImage.restype = ctypes.POINTER(XImageHead)
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImageHead)]
        image = xlib.XGetImage(dpy, window, x0, y0, w, h, 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not image:
            raise RuntimeError("cannot read the window's pixels")
        try:
            head = image.contents
            if head.bits_per_pixel != 32 or head.byte_order != 0:  # LSBFirst: each pixel B, G, R, unused
                raise RuntimeError("a screen of %d bits a pixel, byte order %d" % (head.bits_per_pixel,
                                                                                 head.byte_order))
            data = ctypes.string_at(head.data, head.bytes_per_line * h)
            stride = head.bytes_per_line
        finally:
            xlib.XDestroyImage(image)
    return [data[y * stride:y * stride + 4 * w] for y in range(h)]


def send_close_request(display, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    with x_connection(display) as (xlib, dpy):
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
        xlib.XFlush(dpy)


def window_class(display, window):
    """The window's WM_CLASS as (instance name, class name): what a desktop matches to its menu entry's
    StartupWMClass."""
    with x_connection(display) as (xlib, dpy):
        hint = ClassHint()  # its two strings are Xlib's, left to the process's end: a test reads one pair
        if not xlib.XGetClassHint(dpy, window, ctypes.byref(hint)):
            raise AssertionError("the window has no WM_CLASS")
        return hint.res_name.decode(), hint.res_class.decode()


class GameSession:
    """The game running in its own X server, with or without a sound server."""

    # The name its window is found by (an xdotool pattern), and how long clicks and keys are held by default.
    window_name = "^%s$" % WINDOW_TITLE.replace(".", r"\.")
    press_seconds = HOLD_SECONDS
    key_seconds = HOLD_SECONDS

    def __init__(self, sound=True, binary=None, env=None, screen="1920x1080x24", command=None, window_timeout=30,
                 cwd=None):
        """`command` starts the game another way than running `binary` (the Windows edition under Wine),
        `window_timeout` is how many seconds its window may take to show, and `cwd` is the folder it runs in (a
        folder of the session's own unless given)."""
        self.binary = binary or game_binary()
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
        require_tools("xdotool", "import", "convert")
        self.workdir = tempfile.mkdtemp(prefix="vorn-e2e-")
        try:
            self.x = XServer(self.workdir, self.screen)
            env = dict(os.environ, DISPLAY=self.x.display, HOME=self.workdir)
            if self.want_sound:
                self.sound = SoundServer(self.workdir)
                env.update(PULSE_SERVER=self.sound.env["PULSE_SERVER"], XDG_RUNTIME_DIR=self.sound.dir)
            else:
                # No sound server at all: the game must run silently.
                env.pop("PULSE_SERVER", None)
                env["XDG_RUNTIME_DIR"] = self.workdir
                env["PULSE_SERVER"] = "unix:" + os.path.join(self.workdir, "no-such-socket")
            if SANITIZER_REPORTS:
                # Without a sound server raylib's own audio library leaks the PulseAudio context of its failed
                # connection, once at start-up: those sessions run without the leak check.
                env.update(sanitizer_env(self.binary, leak_check=1 if self.want_sound else 0))
            env.update(self.extra_env)
            self.env = env
            self.start_desktop()
            self.stdout_path = os.path.join(self.workdir, "game.out")
            self.stderr_path = os.path.join(self.workdir, "game.err")
            self.process = subprocess.Popen(self.command, cwd=self.cwd or self.workdir, env=env,
                                            stdout=open(self.stdout_path, "wb"),
                                            stderr=open(self.stderr_path, "wb"))
            self.window = self._find_window(self.window_timeout)
            self.wait_frames()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if SANITIZER_REPORTS and self.process and self.window and self.process.poll() is None:
            with contextlib.suppress(Exception):
                self.close_request()
                self.process.wait(timeout=30)
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        reports = sanitizer_reports(self.process.pid) if SANITIZER_REPORTS and self.process else []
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
        if reports:
            if exc_type is None:
                raise AssertionError("the sanitizers reported on the game:\n" + "\n".join(reports))
            print("e2e: the sanitizers reported on the game:\n" + "\n".join(reports), file=sys.stderr)
        return False

    def start_desktop(self):
        """Starts what shares the screen with the game, once the X server runs and before the game starts: nothing
        in a session of its own; a session on a desktop (a window manager, another program's window) does here."""

    def stop_desktop(self):
        """Ends what start_desktop started, before the X server ends."""

    def _find_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError("the game exited with %d before its window showed: %s"
                                     % (self.process.returncode, self.stderr()))
            found = self.xdotool("search", "--onlyvisible", "--name", self.window_name, check=False)
            if found.strip():
                return int(found.split()[0])
            time.sleep(0.2)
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

    def running(self):
        return self.process.poll() is None

    # ---- input ----

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.x_env(), capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr))
        return result.stdout

    def x_env(self):
        return dict(os.environ, DISPLAY=self.x.display)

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

    def click(self, x, y, hold=None):
        """A left click at window pixel (x, y), held `hold` seconds (the session's press_seconds unless given)."""
        self.move_mouse(x, y)
        time.sleep(0.1)
        self.xdotool("mousedown", "--window", self.window, 1)
        time.sleep(self.press_seconds if hold is None else hold)
        self.xdotool("mouseup", "--window", self.window, 1)
        self.wait_frames(2)

    def click_that_may_quit(self, x=None, y=None, hold=None):
        """A left click at (x, y), or where the mouse is, that may end the game: its window may be gone before
        the button is let go."""
        if x is not None:
            self.move_mouse(x, y)
            time.sleep(0.1)
        self.xdotool("mousedown", "--window", self.window, 1)
        time.sleep(self.press_seconds if hold is None else hold)
        self.xdotool("mouseup", "--window", self.window, 1, check=False)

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
        deadline = time.monotonic() + timeout
        while self.geometry() != size and time.monotonic() < deadline:
            time.sleep(0.1)
        return self.geometry()

    def title(self):
        return self.xdotool("getwindowname", self.window).strip()

    def window_class(self):
        """The window's WM_CLASS, (instance name, class name)."""
        return window_class(self.x.display, self.window)

    def screenshot(self, save_as=None):
        # A window that goes away during the capture can leave `import` waiting for ever: a game that has
        # ended says so at once instead.
        if self.process.poll() is not None:
            raise AssertionError("the game ended with status %d: %s" % (self.process.returncode, self.stderr()))
        data = subprocess.run(["import", "-silent", "-window", str(self.window), "-depth", "8", "ppm:-"],
                              env=self.x_env(), capture_output=True, check=True, timeout=60).stdout
        image = Image.from_ppm(data)
        if save_as:
            subprocess.run(["convert", "ppm:-", save_as], input=data, check=True)
        return image

    def wait_frames(self, count=3, frame_seconds=0.1):
        """Gives the game time to run `count` frames under software rendering."""
        time.sleep(count * frame_seconds)

    def wait_for(self, condition, timeout=10, message="condition"):
        """Takes screenshots until `condition(image)` holds; returns that image."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.screenshot()
            if condition(image):
                return image
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + message)
            time.sleep(0.1)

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


def rms(samples):
    return (sum(s * s for s in samples) / max(1, len(samples))) ** 0.5


def terminate_quietly(process):
    with contextlib.suppress(ProcessLookupError):
        process.send_signal(signal.SIGTERM)
