"""The X calls the drivers make: xdotool on a display for input and for finding windows, and through Xlib
(python-xlib) a close request, a window's class, the icon a window carries, the pixels of a window's area and
the frames a program puts on its window.

    xdotool(display, "key", "--window", window, "o")
    window = find_window(display, "^VORN ROYALE", timeout=30)
    send_close_request(display, window)
    frames = count_frames(display, window, seconds=3)
"""

import contextlib
import os
import select
import subprocess
import time

from Xlib import X
from Xlib import display as xdisplay
from Xlib.ext import damage
from Xlib.protocol import event as xevent

from testkit.timing import wait_until


def xdotool(display, *args, check=False):
    """Runs xdotool on `display` with `args` (anything, made strings); its output. `check` raises RuntimeError
    when it fails."""
    result = subprocess.run(["xdotool", *map(str, args)], env=dict(os.environ, DISPLAY=display),
                            capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr))
    return result.stdout


def find_window(display, name, timeout, alive=lambda: True, search=None):
    """The first visible window of `display` whose whole name matches the regular expression `name`, once it
    shows, `timeout` seconds at most; None if none showed, or if `alive()` turned false first (the program that
    was to show it ended). `search` runs xdotool's arguments (the display's xdotool unless given)."""
    search = search or (lambda *args: xdotool(display, *args))

    def shown():
        if not alive():
            return -1
        found = search("search", "--onlyvisible", "--name", name).split()
        return int(found[0]) if found else None

    window = wait_until(shown, timeout, interval=0.2)
    return window if window and window > 0 else None


@contextlib.contextmanager
def connection(display):
    """A connection to `display` through Xlib, closed after use once the server has carried out every request
    sent on it (as libX11's XCloseDisplay does): a request only written to the socket before it closes can be
    dropped with the connection, and a close request then never reaches the window."""
    connected = xdisplay.Display(display)
    try:
        yield connected
    finally:
        try:
            connected.sync()
        finally:
            connected.close()


def send_close_request(display, window):
    """Sends WM_DELETE_WINDOW to `window`, as a window manager's close button does."""
    with connection(display) as x:
        target = x.create_resource_object("window", window)
        request = xevent.ClientMessage(window=target, client_type=x.intern_atom("WM_PROTOCOLS"),
                                       data=(32, [x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        target.send_event(request, event_mask=0)


def window_class(display, window):
    """The window's WM_CLASS as (instance name, class name): what a desktop matches to its menu entry's
    StartupWMClass."""
    with connection(display) as x:
        found = x.create_resource_object("window", window).get_wm_class()
    if not found:
        raise AssertionError("the window has no WM_CLASS")
    return found


def window_pixels(display, window, box):
    """The RGB pixels of `box` (x, y, w, h) of a window on a 24-bit screen, row by row, read straight from the X
    server: a small area at once, where a screenshot of the whole window starts a program and reads a large
    image."""
    # Each pixel as the X server keeps it on a little-endian machine: blue, green, red, unused.
    return b"".join(bytes((row[i + 2], row[i + 1], row[i])) for row in window_rows(display, window, box)
                    for i in range(0, len(row), 4))


def window_rows(display, window, box):
    """The rows of `box` (x, y, w, h) of a window on a 24-bit screen as the X server keeps them, four bytes a
    pixel (blue, green, red, unused): what two reads of a large area are compared on, quickly."""
    x0, y0, w, h = box
    with connection(display) as x:
        reply = x.create_resource_object("window", window).get_image(x0, y0, w, h, X.ZPixmap, 0xFFFFFFFF)
    if reply.depth != 24 or len(reply.data) != w * h * 4:
        raise RuntimeError("a window of depth %d, %d bytes for %d pixels" % (reply.depth, len(reply.data), w * h))
    data = reply.data
    return [data[y * 4 * w:(y + 1) * 4 * w] for y in range(h)]


def window_origin(display, window):
    """Where a window's own top left corner is on the screen, inside whatever frame a window manager drew round it
    (xdotool's getwindowgeometry gives the frame's corner under some)."""
    with connection(display) as x:
        root_in_window = x.create_resource_object("window", window).translate_coords(x.screen().root, 0, 0)
    return -root_in_window.x, -root_in_window.y


def window_icons(display, window):
    """The images of a window's _NET_WM_ICON: {(width, height): [ARGB pixels as ints, row by row]}."""
    with connection(display) as x:
        prop = x.create_resource_object("window", window).get_full_property(x.intern_atom("_NET_WM_ICON"),
                                                                             X.AnyPropertyType)
    items = [value & 0xFFFFFFFF for value in prop.value] if prop else []
    icons = {}
    while len(items) >= 2:
        width, height = items[0], items[1]
        icons[(width, height)] = items[2:2 + width * height]
        items = items[2 + width * height:]
    return icons


def count_frames(display, window, seconds):
    """The frames a program put on `window` over the next `seconds`, counted from the X server's DAMAGE reports:
    the server reports the window changed, and the report is taken back at once, so that the next change (the
    next frame) is reported again. Frames that come faster than a report and its taking back (well under a
    millisecond) are counted as one: the count can fall short of the frames, never exceed them."""
    with connection(display) as x:
        if not x.has_extension("DAMAGE"):
            raise RuntimeError("the X server %s has no DAMAGE extension" % display)
        x.damage_query_version()
        report = x.create_resource_object("window", window).damage_create(damage.DamageReportNonEmpty)

        def taken_back(event):
            """True for a report, which is taken back: until then the server reports no further change."""
            if event.type != x.extension_event.DamageNotify:
                return False
            x.damage_subtract(report)
            x.flush()
            return True

        # The reports made before the count starts are taken back uncounted (one left untaken would stop them all).
        x.sync()
        while x.pending_events():
            taken_back(x.next_event())
        frames = 0
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if not x.pending_events():
                select.select([x], [], [], left)
            while x.pending_events():
                frames += taken_back(x.next_event())
        x.damage_destroy(report)
    return frames
