"""The Windows edition the tests run (VORN_WINDOWS_EXE, set by CTest), once it and Wine are known to be here."""

import os

from testkit.wine import WINE


def windows_edition():
    exe = os.environ.get("VORN_WINDOWS_EXE", "")
    if not os.path.exists(exe):
        raise AssertionError("no Windows edition at %r: scripts/build-windows builds it" % exe)
    if not os.path.exists(WINE):
        raise AssertionError("no %s: scripts/setup --tests installs wine64" % WINE)
    return exe
