"""A Wayland desktop for the X11 game: sway started headless, with XWayland, whose X server the game and the tests
use as they use an Xvfb's; and a mouse plugged into the compositor (virtual_pointer.py), whose motion and
buttons take the compositor's own pointer path, the one a player's mouse takes: pointer locks, relative motion
and focus on click.

    with SwayServer(workdir) as x:       # x.display, x.env(), x.swaymsg("[class=XCalc] focus"), x.pointer
        x.pointer.move(100, 0)

sway refuses to run as root: as root it runs as the system user WAYLAND_USER, made with useradd when missing,
and XWayland lets root's clients in (xhost); as any other user it runs as that user. What cannot be had here
raises Unavailable, naming what is missing."""

import os
import pwd
import shutil
import signal
import subprocess
import tempfile

from testkit import Unavailable
from testkit.servers import require_tools
from testkit.timing import wait_until

WAYLAND_USER = "vorn-wayland"  # the system user sway runs as when the tests run as root
SCREEN = (1920, 1080)  # pixels: the one headless output, at (0, 0) of the layout
START_SECONDS = 30  # for sway and its XWayland to answer, more on a loaded machine
X11_SOCKETS = "/tmp/.X11-unix"  # where XWayland's socket goes; root's, mode 1777, as a desktop makes it
LEFT_BUTTON = 272  # Linux's code of the left mouse button (BTN_LEFT)

# Every X11 window floats at the size it asks for (sway would tile it to half the screen); the game's window at
# the layout's top left, as on the X11 desktop of the tests, and xcalc where `other_window_at` puts it. The
# focus moves on a click or a command, never by the pointer passing over a window. XWayland starts with sway and
# stays (not on the first X client), and says it is ready by the display it runs on.
CONFIG = """\
output HEADLESS-1 resolution {width}x{height} position 0 0
xwayland force
focus_follows_mouse no
default_border none
default_floating_border none
for_window [class=".*"] floating enable
for_window [title="^{game_title}"] move absolute position 0 0
for_window [class="XCalc"] move absolute position {other_x} {other_y}
exec sh -c '{let_root_in}echo "$DISPLAY" > "$XDG_RUNTIME_DIR/display"'
"""


def compositor_user():
    """(name, the command prefix that runs a program as it): root's system user, made when missing, or the user
    the tests run as."""
    if os.geteuid() != 0:
        name = pwd.getpwuid(os.geteuid()).pw_name
        return name, []
    try:
        pwd.getpwnam(WAYLAND_USER)
    except KeyError:
        made = subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                               "--shell", "/usr/sbin/nologin", WAYLAND_USER], capture_output=True, text=True)
        if made.returncode != 0:
            raise Unavailable("sway refuses root, and the user %s could not be made: %s"
                              % (WAYLAND_USER, made.stderr.strip()), "make it: useradd --system %s" % WAYLAND_USER)
    return WAYLAND_USER, ["runuser", "-u", WAYLAND_USER, "--"]


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
    except ProcessLookupError:
        return False
    return True


def kill_group(process, seconds=10):
    """Ends `process` and every process of its group (it leads a session of its own): asked first, so that
    XWayland takes its socket away, and killed when still there after `seconds`."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    wait_until(lambda: process.poll() is not None and not group_alive(process.pid), seconds)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class VirtualPointer:
    """The mouse: one virtual_pointer.py running as the compositor's user for the whole session, fed on its
    standard input."""

    def __init__(self, as_user, env, script, log_path):
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen([*as_user, "env", *("%s=%s" % kv for kv in env.items()),
                                             "/usr/bin/python3", script], stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=log, text=True, start_new_session=True)
        if self.process.stdout.readline().strip() != "ready":
            kill_group(self.process)
            raise RuntimeError("the virtual pointer could not be plugged in; see pointer.log")

    def send(self, *lines):
        """Sends `lines` and waits until the compositor has handled them."""
        self.process.stdin.write("".join(line + "\n" for line in lines) + "sync\n")
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != "ok":
            raise RuntimeError("the virtual pointer stopped")

    def move(self, dx, dy):
        self.send("move %d %d" % (dx, dy))

    def move_to(self, x, y):
        """To (x, y) of the layout, which is the one output's screen."""
        self.send("to %d %d %d %d" % (x, y, *SCREEN))

    def button(self, down, button=LEFT_BUTTON):
        self.send("%s %d" % ("down" if down else "up", button))

    def stop(self):
        self.process.stdin.close()
        kill_group(self.process)


class SwayServer:
    """sway headless (pixman, no GPU) with XWayland and a virtual pointer, as the X server of a GameSession:
    `display`, `env()` and `stop()`, as testkit.servers.XServer has them. The session's files (config, sway.log,
    the runtime folder) are in a folder of their own, which the compositor's user owns."""

    def __init__(self, workdir, game_title, other_window_at):
        require_tools("sway", "swaymsg", "Xwayland")
        if os.geteuid() == 0:
            require_tools("xhost")
        self.user, self.as_user = compositor_user()
        self.sway = self.pointer = None
        self.runtime = tempfile.mkdtemp(prefix="vorn-wayland-")  # XDG_RUNTIME_DIR: the user's, mode 0700
        try:
            self._start(workdir, game_title, other_window_at)
        except BaseException:
            self.stop()
            raise

    def _start(self, workdir, game_title, other_window_at):
        user = pwd.getpwnam(self.user)
        os.chown(self.runtime, user.pw_uid, user.pw_gid)
        os.chmod(self.runtime, 0o700)
        if not os.path.isdir(X11_SOCKETS):
            os.makedirs(X11_SOCKETS, exist_ok=True)
            os.chmod(X11_SOCKETS, 0o1777)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write(CONFIG.format(width=SCREEN[0], height=SCREEN[1], game_title=game_title,
                                  other_x=other_window_at[0], other_y=other_window_at[1],
                                  let_root_in="xhost +si:localuser:root >/dev/null; " if self.as_user else ""))
        script = os.path.join(self.runtime, "virtual_pointer.py")  # where the user can read it
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "virtual_pointer.py"), script)
        for path in (config, script):
            os.chown(path, user.pw_uid, user.pw_gid)
        self.user_env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": self.runtime,
                         "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                         "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.log_path = os.path.join(workdir, "sway.log")
        with open(self.log_path, "wb") as log:
            self.sway = subprocess.Popen([*self.as_user, "env", "-i", *("%s=%s" % kv for kv in self.user_env.items()),
                                          "sway", "-c", config], stdout=log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        display_file = os.path.join(self.runtime, "display")

        def display_written():
            if self.sway.poll() is not None:
                raise RuntimeError("sway exited with %d; see sway.log" % self.sway.returncode)
            if os.path.exists(display_file):
                with open(display_file) as f:
                    return f.read().strip()
            return None

        self.display = wait_until(display_written, START_SECONDS, interval=0.2)
        if not self.display:
            raise RuntimeError("sway's XWayland did not start within %d s; see sway.log" % START_SECONDS)
        sockets = [name for name in os.listdir(self.runtime) if name.startswith("wayland-") and "." not in name]
        self.wayland_display = sockets[0]
        self.swaysock = next(os.path.join(self.runtime, name) for name in os.listdir(self.runtime)
                             if name.startswith("sway-ipc."))
        self.pointer = VirtualPointer(self.as_user, {"XDG_RUNTIME_DIR": self.runtime,
                                                     "WAYLAND_DISPLAY": self.wayland_display}, script,
                                      os.path.join(workdir, "pointer.log"))

    def env(self):
        """The environment of a program that is to draw on XWayland."""
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def swaymsg(self, *command):
        """A sway command (criteria and all, e.g. '[class="XCalc"] focus'); True when sway carried it out."""
        done = subprocess.run([*self.as_user, "env", "SWAYSOCK=" + self.swaysock, "swaymsg", *command],
                              capture_output=True, text=True)
        return done.returncode == 0

    def stop(self):
        if self.pointer:
            self.pointer.stop()
        if self.sway:
            kill_group(self.sway)
        shutil.rmtree(self.runtime, ignore_errors=True)
