"""What the Windows tests read from the X server that Wine draws on: the icon Wine hands to X for a window
(_NET_WM_ICON), through Xlib itself."""

import contextlib
import ctypes

from harness import x_connection

ANY_PROPERTY_TYPE = 0


@contextlib.contextmanager
def _connection(display):
    """The harness's Xlib connection, with the prototypes of the property calls made here."""
    with x_connection(display) as (xlib, dpy):
        xlib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        yield xlib, dpy


def _property(xlib, dpy, window, atom):
    """The items of a window's property: ints for format 32 (Xlib hands them as C longs), bytes otherwise; None
    when the window has no such property."""
    kind, fmt = ctypes.c_ulong(), ctypes.c_int()
    count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    xlib.XGetWindowProperty(dpy, window, atom, 0, 1 << 24, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                            ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
    if not data.value:
        return None
    try:
        if fmt.value == 32:
            return list((ctypes.c_ulong * count.value).from_address(data.value))
        return ctypes.string_at(data.value, count.value * fmt.value // 8)
    finally:
        xlib.XFree(data)


def window_icons(display, window):
    """The images of a window's _NET_WM_ICON: {(width, height): [ARGB pixels as ints, row by row]}."""
    with _connection(display) as (xlib, dpy):
        items = _property(xlib, dpy, window, xlib.XInternAtom(dpy, b"_NET_WM_ICON", 0)) or []
    icons = {}
    while len(items) >= 2:
        width, height = items[0], items[1]
        icons[(width, height)] = [value & 0xFFFFFFFF for value in items[2:2 + width * height]]
        items = items[2 + width * height:]
    return icons
