"""A mouse for a wlroots compositor (sway): one virtual pointer device, plugged in for as long as this program
runs, that moves and clicks as the commands on its standard input say, one a line:

    move DX DY          relative motion, in pixels (what a mouse sends, and what a locked pointer still reports)
    to X Y W H          absolute motion to (X, Y) of a W by H layout
    down BUTTON | up BUTTON   a button pressed or let go (Linux's codes: 272 the left button)
    sync                answered by the line "ok" once the compositor has handled everything before it

Each motion and button is its own frame of pointer events, as a real mouse's are. The compositor drops a device's
pointer state (and the pointer lock an X server holds through it) when the device goes: one program serves a
whole run.

It speaks the Wayland wire protocol itself (a few requests of wl_display, wl_registry, wl_callback and the
zwlr_virtual_pointer_manager_v1 interface), so that it needs nothing but Python; it runs as the compositor's user
and finds its socket through WAYLAND_DISPLAY and XDG_RUNTIME_DIR."""

import os
import socket
import struct
import sys
import time

DISPLAY_ID = 1  # wl_display, the one object every connection starts with
REGISTRY_ID = 2  # the objects this client makes take the ids after it, in order, as the protocol wants
# Requests (opcodes) of the interfaces used, in the order their protocols declare them.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
MANAGER_CREATE_VIRTUAL_POINTER = 0
POINTER_MOTION, POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME = 0, 1, 2, 4
# Events (opcodes).
DISPLAY_ERROR = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0
MANAGER_INTERFACE = "zwlr_virtual_pointer_manager_v1"
BUTTON_RELEASED, BUTTON_PRESSED = 0, 1
FIXED_ONE = 256  # wl_fixed_t: 24.8 fixed point


def uint(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def fixed(value):
    return struct.pack("<i", round(value * FIXED_ONE))


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.received = b""
        self.last_id = DISPLAY_ID

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, object_id, opcode, *args):
        body = b"".join(args)
        self.socket.sendall(uint(object_id) + uint((8 + len(body)) << 16 | opcode) + body)

    def events(self):
        """The events received so far and the next ones, as (object id, opcode, body), for ever."""
        while True:
            while len(self.received) >= 8:
                object_id, word = struct.unpack("<II", self.received[:8])
                size = word >> 16
                if len(self.received) < size:
                    break
                body, self.received = self.received[8:size], self.received[size:]
                if object_id == DISPLAY_ID and word & 0xFFFF == DISPLAY_ERROR:
                    _, code, length = struct.unpack("<III", body[:12])
                    raise RuntimeError("the compositor refused a request (error %d): %s"
                                       % (code, body[12:12 + length - 1].decode(errors="replace")))
                yield object_id, word & 0xFFFF, body
            data = self.socket.recv(65536)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self.received += data

    def roundtrip(self, on_event=lambda *event: None):
        """Waits until the compositor has handled every request sent so far; `on_event` sees the events before."""
        callback = self.new_id()
        self.send(DISPLAY_ID, DISPLAY_SYNC, uint(callback))
        for object_id, opcode, body in self.events():
            if object_id == callback and opcode == CALLBACK_DONE:
                return
            on_event(object_id, opcode, body)


def plug_in(connection):
    """Binds the compositor's virtual pointer manager and makes one pointer on the default seat; its id."""
    globals_seen = {}

    def on_event(object_id, opcode, body):
        if object_id == REGISTRY_ID and opcode == REGISTRY_GLOBAL:
            name, length = struct.unpack("<II", body[:8])
            globals_seen[body[8:8 + length - 1].decode()] = name

    connection.send(DISPLAY_ID, DISPLAY_GET_REGISTRY, uint(connection.new_id()))
    connection.roundtrip(on_event)
    if MANAGER_INTERFACE not in globals_seen:
        raise RuntimeError("the compositor offers no %s" % MANAGER_INTERFACE)
    manager, pointer = connection.new_id(), connection.new_id()
    connection.send(REGISTRY_ID, REGISTRY_BIND, uint(globals_seen[MANAGER_INTERFACE]), string(MANAGER_INTERFACE),
                    uint(1), uint(manager))
    connection.send(manager, MANAGER_CREATE_VIRTUAL_POINTER, uint(0), uint(pointer))  # no seat: the default
    connection.roundtrip()
    return pointer


def now_ms():
    return int(time.monotonic() * 1000)


def run(connection, pointer, commands, replies):
    for line in commands:
        words = line.split()
        if not words:
            continue
        verb, numbers = words[0], [int(w) for w in words[1:]]
        if verb == "move":
            connection.send(pointer, POINTER_MOTION, uint(now_ms()), fixed(numbers[0]), fixed(numbers[1]))
        elif verb == "to":
            connection.send(pointer, POINTER_MOTION_ABSOLUTE, uint(now_ms()), *map(uint, numbers[:4]))
        elif verb in ("down", "up"):
            connection.send(pointer, POINTER_BUTTON, uint(now_ms()), uint(numbers[0]),
                            uint(BUTTON_PRESSED if verb == "down" else BUTTON_RELEASED))
        elif verb == "sync":
            connection.roundtrip()
            replies.write("ok\n")
            replies.flush()
            continue
        else:
            raise RuntimeError("unknown command: %s" % line.strip())
        connection.send(pointer, POINTER_FRAME)


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
    connection = Connection(path)
    pointer = plug_in(connection)
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    run(connection, pointer, sys.stdin, sys.stdout)


if __name__ == "__main__":
    main()
