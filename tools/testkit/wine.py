"""A Windows program under Wine: the 64-bit loader, the environment it runs in, the Wine prefixes, and the game's
Windows edition started as a GameSession.

Booting a prefix takes a while, so one is booted once and kept (VORN_WINEPREFIX: the build folder's, for the
tests). A run that changes a prefix or must start from a clean one runs in a fresh copy of its own, made in
seconds."""

import os
import shutil
import subprocess
import tempfile

from testkit.game import GameSession
from testkit.servers import XServer
from testkit.timing import until_seen

# The 64-bit loader itself: Debian's `wine` wrapper may look for the 32-bit one first.
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
PREFIX_READY_MARK = "vorn-prefix-ready"
PREFIX_BOOT_SECONDS = 240  # a first wineboot takes 12 to 20 s on an idle machine
WINESERVER_WAIT_SECONDS = 120  # for every process of a prefix to end
SHARED_SUFFIXES = (".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl", ".acm", ".tlb", ".ax", ".ds", ".nls", ".ttf")


def wine_env(prefix):
    """Empty overrides for mscoree and mshtml skip the dialogs that offer to install Mono and Gecko; winemenubuilder
    off keeps Wine from copying shortcuts into the Linux desktop's menus."""
    return {"WINEPREFIX": prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


def prepared_prefix():
    """The kept Wine prefix: booted once, and booted again when an earlier boot did not finish."""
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


WINDOW_SECONDS = 120  # Wine's first start of a program in a prefix is slow, more so on a loaded machine
CLOSE_EXIT_PER_TRY_SECONDS = 15  # closing takes about 2 s under Wine without a window manager


def game_under_wine(exe, prefix, program=None, session=GameSession):
    """A session of the Windows edition `exe` under Wine in `prefix`, without sound; `program` is the .exe as
    started, when another copy than `exe` (the installed one); `session` is the kind of GameSession (one on a
    desktop, say)."""
    return session(binary=exe, sound=False, command=[WINE, program or exe], env=wine_env(prefix),
                   window_timeout=WINDOW_SECONDS)


def close_until_exit(game, point):
    """Clicks the close button at `point` until the game ends, a few times at most (Wine without a window manager
    drops some clicks); its exit status."""
    def click():
        if game.running():
            game.click_that_may_quit(*point)

    return until_seen(click, lambda: game.wait_exit(timeout=CLOSE_EXIT_PER_TRY_SECONDS), "the game's end")
