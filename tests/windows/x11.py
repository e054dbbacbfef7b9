"""What the Windows tests read from the X server that Wine draws on: the icon Wine hands to X for a window
(_NET_WM_ICON), through Xlib itself."""

import ctypes

from harness import x_connection

ANY_PROPERTY_TYPE = 0


def window_icons(display, window):
    """The images of a window's _NET_WM_ICON: {(width, height): [ARGB pixels as ints, row by row]}."""
    kind, fmt = ctypes.c_ulong(), ctypes.c_int()
    count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    with x_connection(display) as (xlib, dpy):
        xlib.XGetWindowProperty(dpy, window, xlib.XInternAtom(dpy, b"_NET_WM_ICON", 0), 0, 1 << 24, 0,
                                ANY_PROPERTY_TYPE, ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                ctypes.byref(left), ctypes.byref(data))
        if not data.value:
            return {}
        try:
            # A property of 32-bit items, which Xlib hands over as C longs.
            items = list((ctypes.c_ulong * count.value).from_address(data.value))
        finally:
            xlib.XFree(data)
    icons = {}
    while len(items) >= 2:
        width, height = items[0], items[1]
        icons[(width, height)] = [value & 0xFFFFFFFF for value in items[2:2 + width * height]]
        items = items[2 + width * height:]
    return icons
