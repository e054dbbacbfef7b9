"""Runs a command with an X server and a sound server of its own, started as the end-to-end tests start theirs
(testkit.servers), for the scripts that need them outside a test:

    python3 tools/with_servers.py [--display [--screen WxHxD]] [--sound] -- COMMAND [ARG...]

--display gives COMMAND an Xvfb server (DISPLAY), --sound a PulseAudio server with a null sink (PULSE_SERVER);
a sound server that does not start is reported, and COMMAND runs without one. Both are stopped after COMMAND,
whose exit status this returns. scripts/bench and packaging/icon/regenerate.sh use it."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from testkit import Unavailable  # noqa: E402
from testkit.servers import SoundServer, XServer  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(prog="with_servers.py")
    parser.add_argument("--display", action="store_true")
    parser.add_argument("--screen", default="1920x1080x24")
    parser.add_argument("--sound", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")

    workdir = tempfile.mkdtemp(prefix="vorn-servers-")
    x = sound = None
    env = dict(os.environ)
    try:
        if args.display:
            x = XServer(workdir, args.screen)
            env["DISPLAY"] = x.display
        if args.sound:
            try:
                sound = SoundServer(workdir)
                # HOME too: the PulseAudio client keeps its cookie there, and the command is to leave no file.
                env.update(sound.client_env(), HOME=sound.dir)
            except (RuntimeError, Unavailable) as failure:
                print("with_servers.py: no sound server (%s): %s runs without sound" % (failure, command[0]),
                      file=sys.stderr)
        return subprocess.run(command, env=env).returncode
    except (RuntimeError, Unavailable) as failure:  # no Xvfb, or it did not start
        print("with_servers.py: %s" % failure, file=sys.stderr)
        return 1
    finally:
        if sound:
            sound.stop()
        if x:
            x.stop()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
