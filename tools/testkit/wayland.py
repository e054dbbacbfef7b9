"""Wayland desktops for the X11 game: sway started headless, and GNOME's compositor, mutter, started headless, each
with XWayland, whose X server the game and the tests use as they use an Xvfb's; and the player's hand plugged into
the compositor (virtual_pointer.py for sway, remote_desktop.py for mutter), whose motion, buttons and keys take
the compositor's own input path, the one a player's mouse and keyboard take: pointer locks, relative motion, focus
on click and the compositor's own keys.

    with SwayServer(workdir, title, at) as x:   # x.display, x.env(), x.swaymsg("[class=XCalc] focus"), x.hand
        x.hand.move(100, 0)

Neither compositor runs as root here (sway refuses it; mutter's session wants a user's D-Bus): as root they run as
the system user WAYLAND_USER, made with useradd when missing, and XWayland lets root's clients in (xhost); as any
other user they run as that user. What cannot be had here raises Unavailable, naming what is missing."""

import os
import pwd
import re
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


class Hand:
    """The player's mouse (and keyboard, where the compositor takes keys this way): one input program
    (virtual_pointer.py, remote_desktop.py) running as the compositor's user for the whole session, fed on its
    standard input."""

    def __init__(self, as_user, env, script, log_path):
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen([*as_user, "env", *("%s=%s" % kv for kv in env.items()),
                                             "/usr/bin/python3", script], stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=log, text=True, start_new_session=True)
        if self.process.stdout.readline().strip() != "ready":
            kill_group(self.process)
            raise RuntimeError("the hand could not be plugged into the compositor; see %s" % log_path)

    def send(self, *lines):
        """Sends `lines` and waits until the compositor has handled them."""
        self.process.stdin.write("".join(line + "\n" for line in lines) + "sync\n")
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != "ok":
            raise RuntimeError("the hand stopped; see its log")

    def move(self, dx, dy):
        self.send("move %d %d" % (dx, dy))

    def move_to(self, x, y):
        """To (x, y) of the layout, which is the one output's screen."""
        self.send("to %d %d %d %d" % (x, y, *SCREEN))

    def button(self, down, button=LEFT_BUTTON):
        self.send("%s %d" % ("down" if down else "up", button))

    def key(self, down, code):
        """A key pressed (`down`) or let go, by Linux's key code: remote_desktop.py's only."""
        self.send("%s %d" % ("keydown" if down else "keyup", code))

    def stop(self):
        self.process.stdin.close()
        kill_group(self.process)


class HeadlessCompositor:
    """A compositor started headless with XWayland and the player's hand plugged in, as the X server of a
    GameSession: `display`, `env()` and `stop()`, as testkit.servers.XServer has them, and `hand`. The session's
    files (configuration, the compositor's log, the runtime folder) are in a folder of their own, which the
    compositor's user owns. A subclass starts the compositor in `_start`."""

    def __init__(self, workdir, *start_args):
        self.user, self.as_user = compositor_user()
        self.compositor = self.hand = None
        self.runtime = tempfile.mkdtemp(prefix="vorn-wayland-")  # XDG_RUNTIME_DIR: the user's, mode 0700
        try:
            user = pwd.getpwnam(self.user)
            self.uid_gid = user.pw_uid, user.pw_gid
            os.chown(self.runtime, *self.uid_gid)
            os.chmod(self.runtime, 0o700)
            if not os.path.isdir(X11_SOCKETS):
                os.makedirs(X11_SOCKETS, exist_ok=True)
                os.chmod(X11_SOCKETS, 0o1777)
            self._start(workdir, *start_args)
        except BaseException:
            self.stop()
            raise

    def user_file(self, name, text=None):
        """A file of the runtime folder that the compositor's user owns: `text`, or testkit's file `name`."""
        path = os.path.join(self.runtime, name)
        if text is None:
            shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), path)
        else:
            with open(path, "w") as f:
                f.write(text)
        os.chown(path, *self.uid_gid)
        return path

    def run_compositor(self, command, log_path, **env):
        """Starts `command` as the compositor's user, in a clean environment of its runtime folder and `env`."""
        self.log_path = log_path
        user_env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": self.runtime, "XDG_RUNTIME_DIR": self.runtime,
                    **env}
        with open(log_path, "wb") as log:
            self.compositor = subprocess.Popen([*self.as_user, "env", "-i", *("%s=%s" % kv for kv in user_env.items()),
                                                *command], stdout=log, stderr=subprocess.STDOUT,
                                               start_new_session=True)

    def wait_for_compositor(self, found, what):
        """What `found()` returns once it returns something, within START_SECONDS while the compositor runs."""
        def seen():
            if self.compositor.poll() is not None:
                raise RuntimeError("the compositor exited with %d; see %s"
                                   % (self.compositor.returncode, os.path.basename(self.log_path)))
            return found()

        value = wait_until(seen, START_SECONDS, interval=0.2)
        if not value:
            raise RuntimeError("%s did not show within %d s; see %s"
                               % (what, START_SECONDS, os.path.basename(self.log_path)))
        return value

    def runtime_file(self, prefix):
        """The path of the first file of the runtime folder whose name starts with `prefix`, or None."""
        names = sorted(name for name in os.listdir(self.runtime) if name.startswith(prefix))
        return os.path.join(self.runtime, names[0]) if names else None

    def env(self):
        """The environment of a program that is to draw on XWayland."""
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def stop(self):
        if self.hand:
            self.hand.stop()
        if self.compositor:
            kill_group(self.compositor)
        shutil.rmtree(self.runtime, ignore_errors=True)


class SwayServer(HeadlessCompositor):
    """sway headless (pixman, no GPU) with XWayland and a virtual pointer for the hand (keys go through XWayland's
    XTEST)."""

    def __init__(self, workdir, game_title, other_window_at):
        require_tools("sway", "swaymsg", "Xwayland")
        if os.geteuid() == 0:
            require_tools("xhost")
        super().__init__(workdir, game_title, other_window_at)

    def _start(self, workdir, game_title, other_window_at):
        config = self.user_file("config", CONFIG.format(
            width=SCREEN[0], height=SCREEN[1], game_title=game_title, other_x=other_window_at[0],
            other_y=other_window_at[1], let_root_in="xhost +si:localuser:root >/dev/null; " if self.as_user else ""))
        script = self.user_file("virtual_pointer.py")
        self.run_compositor(["sway", "-c", config], os.path.join(workdir, "sway.log"), WLR_BACKENDS="headless",
                            WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")

        def display_written():
            path = self.runtime_file("display")
            if path:
                with open(path) as f:
                    return f.read().strip()
            return None

        self.display = self.wait_for_compositor(display_written, "sway's XWayland")
        wayland_display = os.path.basename(self.runtime_file("wayland-"))
        self.swaysock = self.runtime_file("sway-ipc.")
        self.hand = Hand(self.as_user, {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": wayland_display},
                         script, os.path.join(workdir, "pointer.log"))

    def swaymsg(self, *command):
        """A sway command (criteria and all, e.g. '[class="XCalc"] focus'); True when sway carried it out."""
        done = subprocess.run([*self.as_user, "env", "SWAYSOCK=" + self.swaysock, "swaymsg", *command],
                              capture_output=True, text=True)
        return done.returncode == 0


# mutter's session: a D-Bus session bus of its own, whose address the hand needs, then mutter itself. It places
# windows as GNOME does (the game's in the middle of the screen, decorated) and starts XWayland at once.
MUTTER_SESSION = """echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus"
exec mutter --headless --virtual-monitor {width}x{height} --wayland
"""
MUTTER_DISPLAY = re.compile(r"Using public X11 display (:\d+)")


class MutterServer(HeadlessCompositor):
    """GNOME's compositor, mutter, headless with one virtual monitor and XWayland, driven through its
    remote-desktop D-Bus API (remote_desktop.py): relative pointer motion, buttons and keys, as a remote desktop
    client hands them to GNOME. GNOME Shell, which runs on mutter in a GNOME session, is not started: the window
    management the game meets (click to focus, Alt+Tab, minimise, full screen) and XWayland are mutter's."""

    def __init__(self, workdir):
        require_tools("mutter", "dbus-run-session", "Xwayland", "xhost")
        if subprocess.run(["/usr/bin/python3", "-c", "import dbus"], capture_output=True).returncode != 0:
            raise Unavailable("python3-dbus is missing", "install python3-dbus (scripts/setup --tests)")
        super().__init__(workdir)

    def _start(self, workdir):
        session = self.user_file("session.sh", MUTTER_SESSION.format(width=SCREEN[0], height=SCREEN[1]))
        script = self.user_file("remote_desktop.py")
        self.run_compositor(["dbus-run-session", "--", "sh", session], os.path.join(workdir, "mutter.log"))

        def display_logged():
            with open(self.log_path, errors="replace") as f:
                found = MUTTER_DISPLAY.search(f.read())
            return found.group(1) if found and self.runtime_file(".mutter-Xwaylandauth.") else None

        self.display = self.wait_for_compositor(display_logged, "mutter's XWayland")
        with open(self.wait_for_compositor(lambda: self.runtime_file("bus"), "mutter's D-Bus session")) as f:
            bus = f.read().strip()
        # XWayland lets in only mutter's user: the tests' programs come in by their user's name.
        me = pwd.getpwuid(os.geteuid()).pw_name
        let_in = subprocess.run([*self.as_user, "env", "DISPLAY=" + self.display,
                                 "XAUTHORITY=" + self.runtime_file(".mutter-Xwaylandauth."), "xhost",
                                 "+si:localuser:" + me], capture_output=True, text=True)
        if let_in.returncode != 0:
            raise RuntimeError("xhost could not let %s into mutter's XWayland: %s" % (me, let_in.stderr.strip()))
        self.hand = Hand(self.as_user, {"DBUS_SESSION_BUS_ADDRESS": bus}, script,
                         os.path.join(workdir, "remote_desktop.log"))
