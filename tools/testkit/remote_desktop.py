"""A mouse and a keyboard for GNOME's compositor (mutter): one session of its remote-desktop D-Bus API
(org.gnome.Mutter.RemoteDesktop), held for as long as this program runs, that moves, clicks and types as the
commands on its standard input say, one a line:

    move DX DY          relative motion, in pixels (what a mouse sends, and what a locked pointer still reports);
                        mutter adds up the moves that reach it within one of its frames, as it does a mouse's
    down BUTTON | up BUTTON   a button pressed or let go (Linux's codes: 272 the left button)
    keydown KEY | keyup KEY   a key pressed or let go, by Linux's key code (24 the O key), as a keyboard sends it
    sync                answered by the line "ok" once mutter has taken everything before it

The API moves a pointer to a place only within a screen cast: the tests place it by relative moves. Each call
returns once mutter has taken the event. mutter ends the session when its client goes: one program serves a
whole run. It runs as the compositor's user, in its D-Bus session (DBUS_SESSION_BUS_ADDRESS), and
needs python3-dbus."""

import sys
import time

import dbus

SERVICE = "org.gnome.Mutter.RemoteDesktop"
START_SECONDS = 30  # for mutter to offer the API once it runs, more on a loaded machine


def start_session():
    """A started remote-desktop session: mutter offers the API a while after it starts."""
    bus = dbus.SessionBus()
    deadline = time.monotonic() + START_SECONDS
    while True:
        try:
            desktop = bus.get_object(SERVICE, "/org/gnome/Mutter/RemoteDesktop")
            path = desktop.CreateSession(dbus_interface=SERVICE)
            break
        except dbus.exceptions.DBusException:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)
    session = dbus.Interface(bus.get_object(SERVICE, path), SERVICE + ".Session")
    session.Start()
    return session


def run(session, commands, replies):
    for line in commands:
        words = line.split()
        if not words:
            continue
        verb, numbers = words[0], [int(w, 0) for w in words[1:]]
        if verb == "move":
            session.NotifyPointerMotionRelative(float(numbers[0]), float(numbers[1]))
        elif verb in ("down", "up"):
            session.NotifyPointerButton(numbers[0], verb == "down")
        elif verb in ("keydown", "keyup"):
            session.NotifyKeyboardKeycode(numbers[0], verb == "keydown")
        elif verb == "sync":
            replies.write("ok\n")
            replies.flush()
        else:
            raise RuntimeError("unknown command: %s" % line.strip())


def main():
    session = start_session()
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    run(session, sys.stdin, sys.stdout)


if __name__ == "__main__":
    main()
