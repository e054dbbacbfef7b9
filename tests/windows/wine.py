"""Wine for the Windows tests: the 64-bit loader, the environment it runs in, and the Wine prefixes.

Booting a prefix takes a while, so one is booted once and kept in the build folder (VORN_WINEPREFIX). The smoke test
runs in it; a test that changes a prefix or must start from a clean one (the installer's, the failure box's) runs in
a fresh copy of its own, made in seconds."""

import os
import shutil
import subprocess
import tempfile

# The 64-bit loader itself: Debian's `wine` wrapper may look for the 32-bit one first.
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
PREFIX_READY_MARK = "vorn-prefix-ready"
PREFIX_BOOT_SECONDS = 240  # a first wineboot takes 12 to 20 s on an idle machine
WINESERVER_WAIT_SECONDS = 120  # for every process of a prefix to end
SHARED_SUFFIXES = (".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl", ".acm", ".tlb", ".ax", ".ds", ".nls", ".ttf")


def windows_edition():
    """The Windows edition's .exe that the tests run (VORN_WINDOWS_EXE), once it and Wine are known to be here."""
    exe = os.environ.get("VORN_WINDOWS_EXE", "")
    if not os.path.exists(exe):
        raise AssertionError("no Windows edition at %r: scripts/build-windows builds it" % exe)
    if not os.path.exists(WINE):
        raise AssertionError("no %s: scripts/setup --tests installs wine64" % WINE)
    return exe


def wine_env(prefix):
    """Empty overrides for mscoree and mshtml skip the dialogs that offer to install Mono and Gecko; winemenubuilder
    off keeps Wine from copying shortcuts into the Linux desktop's menus."""
    return {"WINEPREFIX": prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


def prepared_prefix():
    """The kept Wine prefix: booted once, and booted again when an earlier boot did not finish."""
    from harness import XServer  # tests/e2e, put on the path by each test file

    prefix = os.environ.get("VORN_WINEPREFIX") or os.path.join(tempfile.gettempdir(), "vorn-wineprefix")
    if os.path.exists(os.path.join(prefix, PREFIX_READY_MARK)):
        return prefix
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    workdir = tempfile.mkdtemp(prefix="vorn-wineboot-")
    x = XServer(workdir)
    try:
        env = dict(os.environ, DISPLAY=x.display, **wine_env(prefix))
        subprocess.run([WINE, "wineboot", "--init"], env=env, capture_output=True, timeout=PREFIX_BOOT_SECONDS,
                       check=True)
        subprocess.run([WINESERVER, "--wait"], env=env, timeout=PREFIX_BOOT_SECONDS, check=True)
    finally:
        x.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    open(os.path.join(prefix, PREFIX_READY_MARK), "w").close()
    return prefix


def _link_or_copy(source, target):
    # Wine's own programs and libraries, nine tenths of a prefix, are only read: linked, they cost no copying.
    if source.lower().endswith(SHARED_SUFFIXES):
        os.link(source, target)
    else:
        shutil.copy2(source, target)


def fresh_prefix(parent):
    """A Wine prefix of the caller's own under `parent`: a copy of the kept one, as it was right after its boot."""
    prefix = os.path.join(parent, "wine-prefix")
    shutil.copytree(prepared_prefix(), prefix, symlinks=True, copy_function=_link_or_copy)
    return prefix


def end_prefix(prefix):
    """Ends every Wine process of `prefix` (the wineserver, and with it the programs it runs)."""
    subprocess.run([WINESERVER, "--kill"], env=dict(os.environ, WINEPREFIX=prefix), check=False)


CLOSE_TRIES = 4  # clicks on the close button before its effect is declared missing: Wine without a window manager drops some
CLOSE_EXIT_PER_TRY_SECONDS = 15  # closing takes about 2 s under Wine without a window manager


def close_until_exit(game, point):
    """Clicks the close button at `point` until the game ends, a few times at most; its exit status, or None."""
    for _ in range(CLOSE_TRIES):
        if game.running():
            game.click_that_may_quit(*point)
        try:
            return game.wait_exit(timeout=CLOSE_EXIT_PER_TRY_SECONDS)
        except subprocess.TimeoutExpired:
            pass
    return None
