"""The browsers the web edition is tried in, and how each is started: one entry per engine, shared by the web
tests (tests/web/) and the frame measurement (tools/web/measure_frames.py).

Every browser opens one page alone in a window of its own, 1280x720 at the screen's top-left corner, with no
toolbar, address bar or tab strip around the page (the page's pixels are the window's pixels), from a profile
made fresh in a folder the caller gives and removes, fetching nothing from the network but the page, and with
WebGL drawn in software (the X servers of the tests have no GPU).

    browser = BROWSERS["firefox"]
    command = browser.command(url, profile_folder)          # also writes the profile
    subprocess.Popen(command, env=dict(os.environ, **browser.env(profile_folder), DISPLAY=...))
    xdotool search --name browser.window_name(page_title)  # the page's window
    browser.arrange(xdotool, window)                        # its place and size, for a browser that needs it

A new engine is one more subclass of Browser and one more entry in BROWSERS."""

import json
import os
import re
import shlex
import time

WIDTH, HEIGHT = 1280, 720  # the window's size in pixels, the size the game's window has on the desktop


class Browser:
    """One browser engine. Subclasses set the names and give the command."""

    name = ""         # the key in BROWSERS, in test names and in VORN_WEB_BROWSERS
    label = ""        # as a player names it, for reports
    program = ""      # the executable, looked up on PATH
    package = ""      # the Debian package that installs it (scripts/setup --tests)
    # Seconds the browser refuses to give the pointer lock back after the player let it go with Esc.
    relock_pause_seconds = 0.0
    # The window manager started beside the browser on a screen that has none (Xvfb), or None: a browser
    # that leaves full screen to the window manager needs one to grow its window.
    window_manager = None
    # Whether the page takes the mouse and key events sent to its window (XSendEvent, xdotool's --window);
    # a browser that ignores them is driven through the X server's test extension, at screen coordinates.
    takes_sent_events = True
    # Keys the browser acts on itself before the page sees them, however the page asks to keep them.
    own_keys = ()
    # Whether the window is as it was after the page left full screen (its toolbars still hidden).
    window_kept_after_page_full_screen = True

    def command(self, url, profile, webgl=True, unthrottled=False):
        """The command line that opens `url`, with its profile in the existing empty folder `profile`.
        `webgl` False starts the browser with WebGL switched off; `unthrottled` lets frames run as fast as they
        are made (no vsync, no frame-rate cap), for measuring."""
        raise NotImplementedError

    def env(self, profile):
        """Variables to add to the environment the command runs in."""
        return {}

    def window_name(self, page_title):
        """A regular expression matching the whole name of the page's window (xdotool search --name)."""
        return "^%s$" % re.escape(page_title)

    def on_bare_screen(self, command):
        """`command` run on an X screen with no window manager: with this browser's window manager started
        first, on the same display (it ends with the X server)."""
        if not self.window_manager:
            return command
        return ["sh", "-c", shlex.join(self.window_manager) + ' & exec "$@"', "sh"] + command

    def arrange(self, xdotool, window):
        """Puts the page's window where the others stand, once it shows, for a browser that cannot be told on
        its command line; `xdotool` runs xdotool with the given arguments on the browser's display."""


class Chromium(Browser):
    name = "chromium"
    label = "Chromium"
    program = "chromium"
    package = "chromium"
    relock_pause_seconds = 2.0

    def command(self, url, profile, webgl=True, unthrottled=False):
        # As root (no sandbox), nothing fetched but the page, WebGL from SwiftShader, the page alone in an app
        # window (whose name is the page's title).
        flags = ["--no-sandbox", "--test-type", "--user-data-dir=" + profile, "--no-first-run",
                 "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-quic", "--password-store=basic", "--enable-unsafe-swiftshader",
                 "--use-angle=swiftshader", "--window-position=0,0", "--window-size=%d,%d" % (WIDTH, HEIGHT)]
        if not webgl:
            flags += ["--disable-webgl", "--disable-3d-apis"]
        if unthrottled:
            flags += ["--disable-gpu-vsync", "--disable-frame-rate-limit"]
        return [self.program, *flags, "--app=" + url]


# Firefox's preferences for a profile that opens straight on the page. Firefox reads user.js at every start.
FIREFOX_PREFERENCES = {
    # No first-run, welcome, default-browser, what's-new or crash-recovery pages, no session to restore.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.startup.page": 0,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.tabs.warnOnClose": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.translations.enable": False,
    # Nothing fetched from the network but the page.
    "app.normandy.enabled": False,
    "app.update.auto": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.region.update.enabled": False,
    "browser.newtabpage.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    # WebGL on Mesa's software driver: Firefox refuses a driver it does not know unless told.
    "webgl.force-enabled": True,
    # Sound follows Firefox's own rules, as a player's Firefox has them (the page's first click or key starts
    # it). No full-screen transitions to wait for.
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
    "full-screen-api.warning.timeout": 0,
    # The game asks for full screen in the frame after Shift+F and raylib 100 ms later; on a loaded machine that
    # can fall outside the moment Firefox gives a key press to ask, and the request is refused.
    "full-screen-api.allow-trusted-requests-only": False,
    # The toolbars hidden by the profile's userChrome.css.
    "toolkit.legacyUserProfileCustomizations.stylesheets": True,
}
# The page alone in the window: no tab strip, address bar or toolbars (Chromium's app window, made by hand).
FIREFOX_USER_CHROME = "#navigator-toolbox { display: none !important; }\n"


def firefox_value(value):
    return json.dumps(value)  # true/false, numbers and double-quoted strings, as user.js writes them


class Firefox(Browser):
    name = "firefox"
    label = "Firefox ESR"
    program = "firefox-esr"
    package = "firefox-esr"
    # Firefox (GTK) enters full screen by asking the window manager (_NET_WM_STATE_FULLSCREEN) and waits for it:
    # with none the window keeps its size. evilwm (Debian's evilwm, scripts/setup --tests) grants it; no
    # border, so the page's pixels stay the window's.
    window_manager = ("evilwm", "--bw", "0", "--fn", "fixed")  # "fixed": its default font is not on Xvfb

    def command(self, url, profile, webgl=True, unthrottled=False):
        preferences = dict(FIREFOX_PREFERENCES, **{"webgl.disabled": not webgl})
        if unthrottled:
            preferences["layout.frame_rate"] = 0  # frames as soon as they are made, not at the display's rate
            preferences["privacy.reduceTimerPrecision"] = False  # the page's clock in microseconds, not 1 ms
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for key, value in preferences.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(key), firefox_value(value)))
        os.makedirs(os.path.join(profile, "chrome"), exist_ok=True)
        with open(os.path.join(profile, "chrome", "userChrome.css"), "w", encoding="utf-8") as f:
            f.write(FIREFOX_USER_CHROME)
        # The window's place and size, which Firefox otherwise takes from the screen.
        with open(os.path.join(profile, "xulstore.json"), "w", encoding="utf-8") as f:
            json.dump({"chrome://browser/content/browser.xhtml": {"main-window": {
                "screenX": "0", "screenY": "0", "width": str(WIDTH), "height": str(HEIGHT), "sizemode": "normal"}}},
                f)
        return [self.program, "--no-remote", "--new-instance", "--profile", profile, url]

    def env(self, profile):
        # No crash reporter dialog; Firefox keeps its caches under HOME, which the callers make a folder of the run.
        return {"MOZ_CRASHREPORTER_DISABLE": "1"}

    def window_name(self, page_title):
        # Firefox names its window after the page, followed by its own name.
        return "^%s — Mozilla Firefox( ESR)?$" % re.escape(page_title)


class WebKit(Browser):
    name = "webkit"
    label = "WebKitGTK (MiniBrowser)"
    # WebKitGTK's own small browser: Safari's engine, and GNOME's browser's.
    program = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    package = "libwebkit2gtk-4.1-0"
    takes_sent_events = False  # GTK drops sent mouse buttons and keys
    # MiniBrowser's window shortcuts act before the page sees the key: F5 reloads the page, F11 switches its own
    # full-screen window mode off (its toolbar comes back).
    own_keys = ("F5", "F11")
    # MiniBrowser leaves its own full-screen window mode with the page's: its toolbar comes back above the page.
    window_kept_after_page_full_screen = False
    # MiniBrowser sizes its window itself while it starts (its default size, then full screen), and a size given
    # in between can leave the page at the old one: the size is given twice, this many seconds apart, the second
    # time a real change, which the page follows.
    settle_seconds = 1.0

    def command(self, url, profile, webgl=True, unthrottled=False):
        # Full-screen mode shows the page alone, without the toolbar; without a window manager the window keeps
        # the size it is given (see arrange). WebKit keeps its data under HOME, a folder of the caller's.
        # Accelerated compositing stays on: without it WebKitGTK stops showing new frames of the page while its
        # pointer-lock notice is up, and a match looks frozen on its first frame.
        # Sound follows WebKit's own autoplay rules, as they come.
        flags = ["--full-screen", "--enable-webgl=%s" % ("true" if webgl else "false"), "--enable-fullscreen=true"]
        return [self.program, *flags, url]

    def arrange(self, xdotool, window):
        for size in ((WIDTH, HEIGHT - 1), (WIDTH, HEIGHT)):
            xdotool("windowmove", str(window), "0", "0")
            xdotool("windowsize", str(window), *map(str, size))
            time.sleep(self.settle_seconds)
        xdotool("windowfocus", str(window))


BROWSERS = {browser.name: browser for browser in (Chromium(), Firefox(), WebKit())}


def chosen(names=None):
    """The browsers named in `names` (a comma-separated string; VORN_WEB_BROWSERS, else all of them)."""
    names = names if names is not None else os.environ.get("VORN_WEB_BROWSERS", "")
    wanted = [name.strip() for name in names.split(",") if name.strip()]
    unknown = [name for name in wanted if name not in BROWSERS]
    if unknown:
        raise SystemExit("unknown browser %s; known: %s" % (", ".join(unknown), ", ".join(BROWSERS)))
    return [BROWSERS[name] for name in wanted] if wanted else list(BROWSERS.values())
