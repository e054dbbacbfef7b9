"""The game on a desktop, as a player has it: a real window manager (openbox, with Alt+Tab and click to focus) and
a second program's window beside the game's (xcalc, which takes the focus), and the player's mouse and keys sent
as a hand sends them (XTEST, not to one window), so that the window manager sees them.

    with DesktopSession() as game:
        game.leave_by_alt_tab()
        game.wander_over_both_windows()

The checks of the away-and-back tests, run the same way on every desktop edition, are in AwayAndBack."""

import os
import subprocess
import time

from harness import GameSession
from testkit.layout import HEIGHT, ON_DEPLOY, WIDTH, lobby_shown
from testkit.servers import require_tools
from testkit.timing import until_seen, wait_until
from testkit.x11 import find_window, window_pixels, window_rows

OTHER_WINDOW_AT = (1650, 120)  # screen pixels: xcalc's top left corner, right of the game's 1280-wide window
HAND_STEP = 600  # pixels: a hand's moves of the pointer, a frame apart; less than the window's right half
FOCUS_SECONDS = 15  # for the window manager to move the focus, more on a loaded machine
ALT_TAB_SECONDS = 2  # for an Alt+Tab to move the focus; one that did not (a loaded X server) is pressed again
ALT_TAB_TRIES = 3
# The view above the horizon, with the view tilted up (below): the sky and the upper parts of the pillars, under
# the HUD's top line and well above the crosshair and the player's operative; the bots stand below it until they
# are upon the player, and no muzzle flash reaches it. 281,600 pixels of a 1280 by 720 window.
VIEW_BAND = ((0, 40, WIDTH, 220),)
# Each round's view is tilted up to a pitch where the tops of the pillars stand in the band, so that the recoil
# of a shot, which lifts the view, shows in it (the sides of a pillar would not move): the mouse moves up far
# enough to reach the top of the pitch's range from anywhere, then back down by a known amount. 0.0025 rad a
# pixel: up to 0.75 rad, then down to 0.5 rad.
LOOK_TO_THE_TOP = -800
LOOK_DOWN_TO_ROUND_PITCH = 100
LOOK_MOVE = (60, 20)  # pixels of mouse movement for the look checks: right and down by about a pillar's width
MOVED_PIXELS = 1000  # a turn as large as LOOK_MOVE changes more of the band than this
LOBBY_SECONDS = 120  # for the first lobby: Wine's first start of a program is slow, more so on a loaded machine
# For the game to show what it was sent: a few frames of software rendering. Every pointer crossing reaches the
# game as an event however few frames it draws, and the band read after it is of a frame drawn after it.
SHOW_SECONDS = 0.2
CHANGE_SECONDS = 30  # for a change the game was sent to show
REDRAWN_SECONDS = 3  # for a window brought back to be drawn again
VIEW_SETTLE_SECONDS = 1  # at most, for the view to hold still after a turn: longer eats the round's match time
# The bots reach a player who stands still about 4.7 s of match time after DEPLOY and strike them down by about
# 6.7 s: a round, its looks at the view read straight from the X server, takes about as long. One that the
# match's end cut short is played again from a fresh DEPLOY, at most this many times in all.
ROUND_TRIES = 5
MATCH_END_SECONDS = 120  # for the bots to end a match, a slower one on a loaded machine

def changed_pixels(before, after):
    """How many pixels differ between two reads of the band (OnADesktop.view_band), row by row."""
    return sum(sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 4)) for a, b in zip(before, after) if a != b)


class LiveWindow:
    """A window of `size` (width, height) whose pixels are read one at a time straight from the X server, for the
    checks that look at a few of them (layout's lobby_shown): milliseconds, where a screenshot takes a large part
    of a second."""

    def __init__(self, display, window, size):
        self.display, self.window = display, window
        self.width, self.height = size

    def pixel(self, x, y):
        return tuple(window_pixels(self.display, self.window, (x, y, 1, 1)))


class OnADesktop:
    """What a session on a desktop adds to a GameSession (the game's own, or a browser's): openbox manages the
    windows, xcalc stands beside `self.window`, and the player's hand moves between them."""

    band_boxes = VIEW_BAND  # where the view's band is, in `self.window`
    view_size = (WIDTH, HEIGHT)  # the size of what `self.window` shows of the game

    def start_desktop(self):
        require_tools("xcalc")
        self.desktop = []
        self.start_window_manager()
        env = self.x_env()
        self.desktop.append(subprocess.Popen(
            ["xcalc", "-geometry", "+%d+%d" % OTHER_WINDOW_AT], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        self.other_window = find_window(self.x.display, "^Calculator$", FOCUS_SECONDS,
                                        search=lambda *args: self.xdotool(*args, check=False))
        if not self.other_window:
            raise AssertionError("xcalc's window did not show")

    def start_window_manager(self):
        """openbox, on the X server of the session's own."""
        require_tools("openbox")
        self.desktop.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.x_env(), stdout=subprocess.DEVNULL,
                                             stderr=open(os.path.join(self.workdir, "openbox.log"), "wb")))
        if not wait_until(lambda: self.xdotool("get_num_desktops", check=False).strip() not in ("", "0"),
                          FOCUS_SECONDS, interval=0.2):  # 4 once openbox runs
            raise AssertionError("openbox did not start; see openbox.log")

    def stop_desktop(self):
        for program in reversed(getattr(self, "desktop", [])):
            program.terminate()
            program.wait(timeout=10)

    # ---- where things are ----

    def view_band(self):
        """The view's band now: the rows of its boxes, as the X server keeps them."""
        return [row for box in self.band_boxes for row in window_rows(self.x.display, self.window, box)]

    def band_size(self):
        """How many pixels the band has."""
        return sum(w * h for _, _, w, h in self.band_boxes)

    def lobby_showing(self):
        return lobby_shown(LiveWindow(self.x.display, self.window, self.view_size))

    def focused_window(self):
        return int(self.xdotool("getwindowfocus", "-f").strip() or 0)

    def wait_for_focus(self, window, what, seconds=FOCUS_SECONDS):
        if not self.focus_seen_on(window, seconds):
            raise AssertionError("the focus did not go to %s" % what)

    def focus_seen_on(self, window, seconds):
        """True once `window` has the focus (and the game has had a few frames to see it), False if it has not
        within `seconds`."""
        if not wait_until(lambda: self.focused_window() == window, seconds):
            return False
        self.wait_frames(3)
        return True

    def window_rect(self, window):
        """(x, y, width, height) of `window` on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def pointer_after_moving_to_other_window(self, settle_seconds=0.2):
        """Moves the pointer as a hand would onto the middle of the other window; returns where it is
        `settle_seconds` later (held inside the game's window while the game has the cursor captured)."""
        x, y, w, h = self.window_rect(self.other_window)
        self.hand_to(x + w // 2, y + h // 2)
        time.sleep(settle_seconds)
        return self.pointer()

    def pointer_held_when_moved_off_to_the_right(self, settle_seconds=0.2):
        """Sweeps the pointer as a hand does, straight to the right, past the game's window, and returns where it
        is `settle_seconds` later: held inside the game's window while the game has the cursor captured (a
        browser's pointer lock puts the hidden pointer back after each move, and lets a pointer set down beyond
        the window in one jump, as no hand moves it, stay there). The hand then moves back as far as the sweep
        went, so that the view turns back about as far as it turned."""
        gx, _, gw, _ = self.window_rect(self.window)
        x0, _ = self.pointer()
        self.sweep_pointer(gx + gw + 150 - x0, 0)
        time.sleep(settle_seconds)
        held = self.pointer()
        self.sweep_pointer(-(gx + gw - 1 - x0), 0)
        return held

    def sweep_pointer(self, dx, dy, step=HAND_STEP):
        """Moves the pointer by (dx, dy) in moves of at most `step` pixels, a frame apart."""
        steps = max(1, -(-max(abs(dx), abs(dy)) // step))
        for i in range(steps):
            self.hand_by(dx * (i + 1) // steps - dx * i // steps, dy * (i + 1) // steps - dy * i // steps)
            self.wait_frames(1)

    # ---- the player's hand: XTEST, which the window manager sees as it sees a mouse ----

    def hand_to(self, x, y):
        """The pointer to (x, y) of the screen."""
        self.xdotool("mousemove", x, y)

    def hand_by(self, dx, dy):
        """The pointer moved by (dx, dy) pixels in one motion."""
        self.xdotool("mousemove_relative", "--", dx, dy)

    def hand_button(self, down):
        """The left button pressed (`down`) or let go."""
        self.xdotool("mousedown" if down else "mouseup", 1)

    # ---- what the player does ----

    def click_in_game(self, x, y):
        """A left click at (x, y) of the game's window, as a hand makes it."""
        gx, gy, _, _ = self.window_rect(self.window)
        self.hand_to(gx + x, gy + y)
        time.sleep(0.1)
        self.fire()

    def alt_tab(self):
        self.xdotool("keydown", "alt")
        time.sleep(self.key_seconds)
        self.xdotool("key", "Tab")
        time.sleep(self.key_seconds)
        self.xdotool("keyup", "alt")

    def alt_tab_to(self, window, what):
        """Alt+Tab, pressed again (at most ALT_TAB_TRIES times) while the focus is not seen to move to `window`:
        a loaded X server or window manager now and then misses the first."""
        def focus_moved():
            if not self.focus_seen_on(window, ALT_TAB_SECONDS):
                raise AssertionError("the focus on %s" % what)

        until_seen(self.alt_tab, focus_moved, "the focus on %s after Alt+Tab" % what, tries=ALT_TAB_TRIES)

    def leave_by_alt_tab(self):
        self.alt_tab_to(self.other_window, "the other window")

    def leave_by_activating_other_window(self):
        """The other window comes to the front by itself or from a task bar, as a chat window does."""
        self.xdotool("windowactivate", self.other_window)
        self.wait_for_focus(self.other_window, "the other window after activating it")

    def wander_over_both_windows(self):
        """The free pointer goes over the other window, into the game's window and about it, and back."""
        ox, oy, ow, oh = self.window_rect(self.other_window)
        gx, gy, gw, gh = self.window_rect(self.window)
        path = [(ox + ow // 2, oy + oh // 2), (gx + gw // 3, gy + gh // 2), (gx + gw // 2, gy + gh // 4),
                (gx + 2 * gw // 3, gy + 3 * gh // 4), (ox + 10, oy + 10), (gx + gw // 4, gy + gh // 3),
                (ox + ow // 2, oy + oh // 3)]
        for x, y in path:
            self.hand_to(x, y)
            time.sleep(0.05)  # the game gets every crossing as an event, however few frames it draws

    def come_back_by_alt_tab(self):
        self.alt_tab_to(self.window, "the game")

    def come_back_by_click(self):
        """A click into the game's window, left of its middle (no bot is shot there, and no close button)."""
        gx, gy, gw, gh = self.window_rect(self.window)
        self.hand_to(gx + gw // 3, gy + gh // 2)
        time.sleep(0.1)
        self.hand_button(True)
        time.sleep(self.press_seconds)
        self.hand_button(False)
        self.wait_for_focus(self.window, "the game after a click into it")

    def minimise_and_restore(self, seconds=2):
        """Minimised, left a while, and brought back as a task bar would."""
        self.xdotool("windowminimize", self.window)
        time.sleep(seconds)
        self.xdotool("windowactivate", self.window)
        self.wait_for_focus(self.window, "the game after it was restored")

    def fire(self):
        """A click as a hand makes it, where the captured pointer is."""
        self.hand_button(True)
        time.sleep(self.press_seconds)
        self.hand_button(False)
        self.wait_frames(3)


class DesktopSession(OnADesktop, GameSession):
    """The game on a desktop: openbox manages the windows and xcalc stands beside the game's."""


class AwayAndBack:
    """The away-and-back checks, mixed into a unittest.TestCase whose `play()` opens a DesktopSession on the lobby.
    Each way away and back is one round, in a fresh match (played again from a fresh DEPLOY when the bots ended
    the match during it): the view above the horizon is compared before leaving, while away and after coming back,
    the pointer is tried against the edge of the game's window, and mouse look and the gun are tried after. The
    figures are printed; screenshots are kept in the folder VORN_FOCUS_SHOTS names, if it names one."""

    edition = "game"
    # (name, how the player leaves, how they come back): the DesktopSession methods of each round.
    rounds = [("alt-tab-away-click-back", "leave_by_alt_tab", "come_back_by_click"),
              ("other-window-away-alt-tab-back", "leave_by_activating_other_window", "come_back_by_alt_tab")]

    def view(self, game, name, like=None):
        """The band, once the game has had time to show what it was sent; with VORN_FOCUS_SHOTS set, also a
        screenshot of the whole window (slow: the rounds then take longer). Given `like`, the band is read
        again until it is like that, for at most REDRAWN_SECONDS: on a loaded machine a window just brought
        back shows nothing drawn, or an old frame, until the game draws it again, a few frames a second."""
        time.sleep(SHOW_SECONDS)
        band = game.view_band()
        deadline = time.monotonic() + REDRAWN_SECONDS
        while like is not None and band != like and time.monotonic() < deadline:
            time.sleep(0.1)
            band = game.view_band()
        folder = os.environ.get("VORN_FOCUS_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            game.screenshot(save_as=os.path.join(folder, "%s-%s.png" % (self.edition, name)))
        return band

    def in_a_match(self, game):
        """A fresh match, its bots still far off, with the view tilted up to the rounds' pitch: a match still
        running is played out first, then DEPLOY is clicked again until the match shows."""
        if not game.lobby_showing():
            game.wait_for(lobby_shown, timeout=MATCH_END_SECONDS, message="the end of the match before the round")
        def match_shown():
            if not wait_until(lambda: not game.lobby_showing(), 10, interval=0.05):
                raise AssertionError("no match after DEPLOY")

        until_seen(lambda: game.click_in_game(*ON_DEPLOY), match_shown, "a match after DEPLOY")
        # In moves a hand makes, each within the window: a browser's lock takes no move that would leave it.
        game.sweep_pointer(0, LOOK_TO_THE_TOP, step=200)
        game.sweep_pointer(0, LOOK_DOWN_TO_ROUND_PITCH)
        self.settle(game)

    def settle(self, game):
        """Waits for the view to hold still after a turn. On a loaded machine (and on a Wayland desktop) the
        view goes on turning a while after the moves that turn it reached the game: a round that read the view
        before it held still saw it turn while away (the same 52,840 pixels on sway in 2 runs of 5 and under
        Wine in 1 of 2, and none once it had held still), and a shot's recoil read then counted the end of a
        turn."""
        wait_until(lambda: changed_pixels(game.view_band(), self.view(game, "settled")) == 0, VIEW_SETTLE_SECONDS)

    def play_round(self, game, name, round_of_checks):
        """Runs `round_of_checks()` in a match. One that failed because the match ended under it (the lobby
        shows: the bots struck the player down) is played again from a fresh DEPLOY, ROUND_TRIES times in all;
        any other failure is the round's."""
        for attempt in range(1, ROUND_TRIES + 1):
            self.in_a_match(game)
            started = time.monotonic()
            try:
                round_of_checks()
            except AssertionError:
                if attempt == ROUND_TRIES or not game.lobby_showing():
                    raise
                print("%s, %s: the match ended during the round (%.1f s in); played again from a fresh DEPLOY"
                      % (self.edition, name, time.monotonic() - started))
                continue
            print("%s, %s: the round took %.1f s" % (self.edition, name, time.monotonic() - started))
            return

    def band_change(self, game, before, message):
        """The band, read until it differs from `before`; fails (as a round the match's end cut short, when the
        lobby shows) if it does not within CHANGE_SECONDS."""
        deadline = time.monotonic() + CHANGE_SECONDS
        while True:
            band = game.view_band()
            if game.lobby_showing():
                raise AssertionError("the match ended before %s" % message)
            if changed_pixels(before, band) > 0 or time.monotonic() > deadline:
                return band
            time.sleep(0.05)

    def assert_look_works(self, game, when):
        before = game.view_band()
        game.move_mouse_by(*LOOK_MOVE)
        turned = changed_pixels(before, self.band_change(game, before, "mouse look was seen %s" % when))
        print("%s, %s: mouse look changed %d of %d pixels" % (self.edition, when, turned, game.band_size()))
        self.assertGreater(turned, MOVED_PIXELS, "mouse look turns the view %s" % when)
        self.settle(game)

    def assert_pointer_confined(self, game, when):
        gx, gy, gw, gh = game.window_rect(game.window)
        # Held at the window's edge, or brought back into it by the game within a few of its frames.
        x, y = game.pointer_held_when_moved_off_to_the_right(SHOW_SECONDS)
        print("%s, %s: the pointer sent past the window's right edge ended at %s, the game's window is %s"
              % (self.edition, when, (x, y), (gx, gy, gw, gh)))
        self.assertTrue(gx <= x < gx + gw and gy <= y < gy + gh,
                        "%s the pointer stays in the game's window %s, not at %s" % (when, (gx, gy, gw, gh), (x, y)))

    def assert_playing_on(self, game, when):
        self.assert_pointer_confined(game, when)
        self.assert_look_works(game, when)
        self.assert_fires(game, when)

    def assert_fires(self, game, when):
        shot_from = game.view_band()
        game.fire()
        fired = changed_pixels(shot_from, self.band_change(game, shot_from, "a click %s was seen firing" % when))
        print("%s, %s: a click's recoil changed %d of %d pixels" % (self.edition, when, fired, game.band_size()))
        self.assertGreater(fired, 0, "a click %s fires: its recoil lifts the view" % when)

    def band_controls(self, game):
        """The band's own controls, for the checks of the rounds: unchanged with the mouse still, changed by a
        turn of the view and by the recoil of a shot."""
        before = self.view(game, "still-1")
        self.assertEqual(changed_pixels(before, self.view(game, "still-2")), 0,
                         "the band holds still while the mouse does")
        self.assert_look_works(game, "before leaving")
        self.assert_fires(game, "before leaving")

    def assert_view_held(self, game, before, name, when, what):
        """The band read again (as `name`) is as it was `before`: a band that changed while the match still runs
        fails the round at once, one that changed because the match ended (the lobby shows) fails it as a round
        the bots cut short."""
        changed = changed_pixels(before, self.view(game, name, like=before))
        print("%s, %s: %d of %d pixels changed %s" % (self.edition, name, changed, game.band_size(), when))
        if changed:
            self.assertFalse(game.lobby_showing(), "the match ended during the round")
        self.assertEqual(changed, 0, what)

    def away_and_back(self, game, name, leave, come_back):
        before = self.view(game, name + "-1-before")
        leave()
        x, y = game.pointer_after_moving_to_other_window()
        ox, oy, ow, oh = game.window_rect(game.other_window)
        self.assertTrue(ox <= x < ox + ow and oy <= y < oy + oh, "away, the pointer is free to reach the other window")
        game.wander_over_both_windows()
        self.assert_view_held(game, before, name + "-2-away", "while away", "the view holds while away")
        come_back()
        self.assert_view_held(game, before, name + "-3-back", "after coming back",
                              "the view holds on coming back, and the click back fires no shot")
        self.assert_playing_on(game, "after coming back")

    def minimise_and_restore(self, game):
        before = self.view(game, "minimise-1-before")
        game.minimise_and_restore()
        self.assert_view_held(game, before, "minimise-2-restored", "after the restore",
                              "the view holds through minimise and restore")
        self.assert_playing_on(game, "after restoring")

    def in_the_lobby(self, game):
        """Waits for the first lobby: what an edition does there before the rounds."""
        game.wait_for(lobby_shown, timeout=LOBBY_SECONDS, message="the lobby")

    def rounds_here(self):
        """The rounds this edition plays: every one of `rounds`."""
        return self.rounds

    def test_away_and_back_in_every_way_then_minimise_and_restore(self):
        with self.play() as game:
            self.in_the_lobby(game)
            self.play_round(game, "the band's controls", lambda: self.band_controls(game))
            for name, leave, come_back in self.rounds_here():
                with self.subTest(name):
                    self.play_round(game, name, lambda name=name, leave=leave, come_back=come_back: self.away_and_back(
                        game, name, getattr(game, leave), getattr(game, come_back)))
            with self.subTest("minimise and restore"):
                self.play_round(game, "minimise and restore", lambda: self.minimise_and_restore(game))
