"""The servers a run of the game needs beside it, each of its own: an Xvfb server on a free display number, and
a private PulseAudio server whose only sink is a null sink, whose monitor records what plays.

    x = XServer(workdir)                 # x.display, e.g. ":5"
    sound = SoundServer(workdir)         # sound.env: PULSE_SERVER and the rest, for the game
    sound.start_recording(path)
    samples = sound.stop_recording()     # signed 16-bit, SAMPLE_RATE a second
    sound.stop(); x.stop()

A program they need that is not on the PATH raises Unavailable, naming the Debian package to install."""

import os
import shutil
import struct
import subprocess
import time

from testkit import Unavailable
from testkit.timing import wait_until

# The Debian package of each program run here and by the game's drivers: a missing one is named with what to
# install.
TOOL_PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "pulseaudio": "pulseaudio",
                 "pactl": "pulseaudio-utils", "parec": "pulseaudio-utils", "openbox": "openbox",
                 "xcalc": "x11-apps", "sway": "sway", "swaymsg": "sway", "Xwayland": "xwayland",
                 "xhost": "x11-xserver-utils"}
SAMPLE_RATE = 22050  # of the recording made from the null sink's monitor
SOUND_START_SECONDS = 15


def require_tools(*tools):
    """Raises Unavailable, naming the package to install, when one of `tools` is not on the PATH."""
    for tool in tools:
        if not shutil.which(tool):
            raise Unavailable("no %s on the PATH" % tool, "scripts/setup --tests installs it (Debian package %s)"
                              % TOOL_PACKAGES.get(tool, tool))


class XServer:
    """An Xvfb server on a display number of its own; its log is xvfb.log in `workdir`."""

    def __init__(self, workdir, size="1920x1080x24", extra_args=()):
        """`extra_args` go to Xvfb as they are, for instance ("-extension", "GLX") for a server without OpenGL."""
        require_tools("Xvfb")
        read_fd, write_fd = os.pipe()
        with open(os.path.join(workdir, "xvfb.log"), "wb") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp", "-noreset",
                 *extra_args], pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start; see xvfb.log")
        self.display = ":" + number

    def env(self):
        """The environment of a program that is to draw on this server."""
        return dict(os.environ, DISPLAY=self.display)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class SoundServer:
    """A private PulseAudio server whose only sink is a null sink; its monitor records what the game plays. Its
    files are under `workdir`/pulse, its log is pulse.log in `workdir`."""

    SINK = "vorn_test_sink"

    def __init__(self, workdir):
        require_tools("pulseaudio", "pactl", "parec")
        self.dir = os.path.join(workdir, "pulse")
        os.makedirs(self.dir, exist_ok=True)
        self.socket = os.path.join(self.dir, "native")
        self.env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir, PULSE_RUNTIME_PATH=self.dir,
                        PULSE_SERVER="unix:" + self.socket)
        self.env.pop("DISPLAY", None)
        with open(os.path.join(workdir, "pulse.log"), "wb") as log:
            self.process = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--disable-shm=yes", "--log-target=stderr",
                 "--load=module-null-sink sink_name=%s rate=44100" % self.SINK,
                 "--load=module-native-protocol-unix auth-anonymous=1 socket=%s" % self.socket],
                env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        self.recording = None

        def answers():
            if self.process.poll() is not None:
                raise RuntimeError("pulseaudio exited; see pulse.log")
            return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0

        if not wait_until(answers, SOUND_START_SECONDS):
            self.stop()
            raise RuntimeError("pulseaudio did not answer")

    def client_env(self):
        """What a program that is to play on this server adds to its environment."""
        return {"PULSE_SERVER": self.env["PULSE_SERVER"], "XDG_RUNTIME_DIR": self.dir}

    def start_recording(self, path, sink=None):
        """Records what plays on `sink` (the server's own null sink unless named) into `path`."""
        self.record_path = path
        with open(path, "wb") as out:
            self.recording = subprocess.Popen(
                ["parec", "--device=%s.monitor" % (sink or self.SINK), "--format=s16le", "--channels=1",
                 "--rate=%d" % SAMPLE_RATE, "--raw", "--latency-msec=20"],
                env=self.env, stdout=out, stderr=subprocess.DEVNULL)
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
