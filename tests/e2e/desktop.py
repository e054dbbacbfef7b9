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

from harness import GameSession, require_tools
from layout import ON_DEPLOY, lobby_shown

OTHER_WINDOW_AT = (1650, 120)  # screen pixels: xcalc's top left corner, right of the game's 1280-wide window
FOCUS_SECONDS = 15  # for the window manager to move the focus, more on a loaded machine
ALT_TAB_SECONDS = 2  # for an Alt+Tab to move the focus; one that did not (a loaded X server) is pressed again
ALT_TAB_TRIES = 3
# The picture above the horizon, at both sides: the sky and the pillars high up, where no bot, no HUD text and
# no muzzle flash reaches. Two 150 by 120 boxes of a 1280 by 720 window, 36,000 pixels.
VIEW_BAND = ((0, 150, 150, 120), (1130, 150, 150, 120))
LOOK_MOVE = (60, -40)  # pixels of mouse movement: turns right and looks up by about a pillar's width
MOVED_PIXELS = 1000  # a turn as large as LOOK_MOVE changes more of the band than this
LOBBY_SECONDS = 120  # for the first lobby: Wine's first start of a program is slow, more so on a loaded machine
DEPLOY_TRIES = 4
# For the game to show what it was sent: 10 frames of an idle machine's software rendering. Under load the game
# draws fewer, but every pointer crossing reaches it as an event, and the screenshot is of a frame drawn after it.
SHOW_SECONDS = 0.5
CHANGE_SECONDS = 30  # for a change the game was sent to show
# A match lasts about 10 s on an idle machine before the bots strike the player down: a round that the match's end
# cut short is played again from a fresh DEPLOY, at most this many times in all.
ROUND_TRIES = 4
MATCH_END_SECONDS = 120  # for the bots to end a match, a slower one on a loaded machine


def changed_pixels(before, after):
    """How many pixels of VIEW_BAND differ between two screenshots."""
    changed = 0
    for box in VIEW_BAND:
        a, b = before.region(box), after.region(box)
        changed += sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))
    return changed


class DesktopSession(GameSession):
    """A GameSession on a desktop: openbox manages the windows and xcalc stands beside the game."""

    def start_desktop(self):
        require_tools("openbox", "xcalc")
        env = self.x_env()
        self.desktop = [subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                         stderr=open(os.path.join(self.workdir, "openbox.log"), "wb"))]
        deadline = time.monotonic() + FOCUS_SECONDS
        while self.xdotool("get_num_desktops", check=False).strip() in ("", "0"):  # 4 once openbox runs
            if time.monotonic() > deadline:
                raise AssertionError("openbox did not start; see openbox.log")
            time.sleep(0.2)
        self.desktop.append(subprocess.Popen(
            ["xcalc", "-geometry", "+%d+%d" % OTHER_WINDOW_AT], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        self.other_window = self._wait_for_window("--class", "XCalc")

    def stop_desktop(self):
        for program in reversed(getattr(self, "desktop", [])):
            program.terminate()
            program.wait(timeout=10)

    def _wait_for_window(self, *pattern):
        deadline = time.monotonic() + FOCUS_SECONDS
        while time.monotonic() < deadline:
            found = self.xdotool("search", "--onlyvisible", *pattern, check=False).split()
            if found:
                return int(found[0])
            time.sleep(0.2)
        raise AssertionError("no window %s showed" % " ".join(pattern))

    # ---- where things are ----

    def focused_window(self):
        return int(self.xdotool("getwindowfocus", "-f").strip() or 0)

    def wait_for_focus(self, window, what, seconds=FOCUS_SECONDS):
        if not self.focus_seen_on(window, seconds):
            raise AssertionError("the focus did not go to %s" % what)

    def focus_seen_on(self, window, seconds):
        """True once `window` has the focus (and the game has had a few frames to see it), False if it has not
        within `seconds`."""
        deadline = time.monotonic() + seconds
        while self.focused_window() != window:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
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
        self.xdotool("mousemove", x + w // 2, y + h // 2)
        time.sleep(settle_seconds)
        return self.pointer()

    # ---- what the player does ----

    def click_in_game(self, x, y):
        """A left click at (x, y) of the game's window, as a hand makes it."""
        gx, gy, _, _ = self.window_rect(self.window)
        self.xdotool("mousemove", gx + x, gy + y)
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
        for presses in range(1, ALT_TAB_TRIES + 1):
            self.alt_tab()
            if self.focus_seen_on(window, ALT_TAB_SECONDS):
                if presses > 1:
                    print("Alt+Tab to %s: the focus moved on press %d" % (what, presses))
                return
        raise AssertionError("the focus did not go to %s after %d presses of Alt+Tab" % (what, ALT_TAB_TRIES))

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
            self.xdotool("mousemove", x, y)
            self.wait_frames(1)  # the game gets every crossing as an event, however few frames it draws

    def come_back_by_alt_tab(self):
        self.alt_tab_to(self.window, "the game")

    def come_back_by_click(self):
        """A click into the game's window, left of its middle (no bot is shot there, and no close button)."""
        gx, gy, gw, gh = self.window_rect(self.window)
        self.xdotool("mousemove", gx + gw // 3, gy + gh // 2)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        time.sleep(self.press_seconds)
        self.xdotool("mouseup", 1)
        self.wait_for_focus(self.window, "the game after a click into it")

    def minimise_and_restore(self, seconds=2):
        self.xdotool("windowminimize", self.window)
        time.sleep(seconds)
        self.xdotool("windowactivate", self.window)
        self.wait_for_focus(self.window, "the game after it was restored")

    def fire(self):
        """A click as a hand makes it, where the captured pointer is."""
        self.xdotool("mousedown", 1)
        time.sleep(self.press_seconds)
        self.xdotool("mouseup", 1)
        self.wait_frames(3)


class AwayAndBack:
    """The away-and-back checks, mixed into a unittest.TestCase whose `play()` opens a DesktopSession on the lobby.
    Each way away and back is one round, in a fresh match (played again from a fresh DEPLOY when the bots ended
    the match during it): the view above the horizon is compared before leaving, while away
    and after coming back, the pointer is tried against the edge of the game's window, and mouse look and the gun
    are tried after. The figures are printed;
    the screenshots are kept in the folder VORN_FOCUS_SHOTS names, if it names one."""

    edition = "game"
    # (name, how the player leaves, how they come back): the DesktopSession methods of each round.
    rounds = [("alt-tab-away-click-back", "leave_by_alt_tab", "come_back_by_click"),
              ("other-window-away-alt-tab-back", "leave_by_activating_other_window", "come_back_by_alt_tab")]

    def screenshot(self, game, name):
        folder = os.environ.get("VORN_FOCUS_SHOTS")
        path = None
        if folder:
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, "%s-%s.png" % (self.edition, name))
        return game.screenshot(save_as=path)

    def in_a_match(self, game):
        """A fresh match, its bots still far off: a match still running is played out first (the bots strike the
        player down in about 10 s of match time), then DEPLOY is clicked again until the match shows."""
        if not lobby_shown(game.screenshot()):
            game.wait_for(lobby_shown, timeout=MATCH_END_SECONDS, message="the end of the match before the round")
        for _ in range(DEPLOY_TRIES):
            game.click_in_game(*ON_DEPLOY)
            try:
                game.wait_for(lambda image: not lobby_shown(image), timeout=10, message="the match")
                game.wait_frames(5)
                return
            except AssertionError:
                pass
        raise AssertionError("DEPLOY started no match after %d clicks" % DEPLOY_TRIES)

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
                if attempt == ROUND_TRIES or not lobby_shown(game.screenshot()):
                    raise
                print("%s, %s: the match ended during the round (%.1f s in); played again from a fresh DEPLOY"
                      % (self.edition, name, time.monotonic() - started))
                continue
            print("%s, %s: the round took %.1f s" % (self.edition, name, time.monotonic() - started))
            return

    def assert_look_works(self, game, when):
        before = game.screenshot()
        game.move_mouse_by(*LOOK_MOVE, steps=4)
        turned = game.wait_for(lambda image: lobby_shown(image) or changed_pixels(before, image) > MOVED_PIXELS,
                               timeout=CHANGE_SECONDS, message="mouse look turning the view %s" % when)
        self.assertFalse(lobby_shown(turned), "the match ended before mouse look was seen %s" % when)
        # Looked back down: the view's pitch carries over from match to match, and a view that kept looking up
        # would reach the top of its range, where the gun's recoil can no longer lift it.
        game.move_mouse_by(-LOOK_MOVE[0], -LOOK_MOVE[1], steps=4)
        print("%s, %s: mouse look changed %d of 36000 pixels" % (self.edition, when, changed_pixels(before, turned)))

    def view_after_a_while(self, game, name):
        """The screenshot, taken once the game has had time to show what it was sent (a loaded machine renders
        in software at a few frames a second)."""
        time.sleep(SHOW_SECONDS)
        return self.screenshot(game, name)

    def assert_pointer_confined(self, game, when):
        gx, gy, gw, gh = game.window_rect(game.window)
        # Held at the window's edge, or brought back into it by the game within a few of its frames.
        x, y = game.pointer_after_moving_to_other_window(SHOW_SECONDS)
        print("%s, %s: the pointer sent to the other window ended at %s, the game's window is %s"
              % (self.edition, when, (x, y), (gx, gy, gw, gh)))
        self.assertTrue(gx <= x < gx + gw and gy <= y < gy + gh,
                        "%s the pointer stays in the game's window %s, not at %s" % (when, (gx, gy, gw, gh), (x, y)))

    def assert_playing_on(self, game, when):
        self.assert_pointer_confined(game, when)
        self.assert_look_works(game, when)
        shot_from = game.screenshot()
        game.fire()
        fired = game.wait_for(lambda image: lobby_shown(image) or changed_pixels(shot_from, image) > 0,
                              timeout=CHANGE_SECONDS, message="a click %s firing: its recoil lifts the view" % when)
        self.assertFalse(lobby_shown(fired), "the match ended before the click was seen firing %s" % when)

    def away_and_back(self, game, name, leave, come_back):
        before = self.view_after_a_while(game, name + "-1-before")
        self.assertEqual(changed_pixels(before, self.view_after_a_while(game, name + "-1-still")), 0,
                         "the view holds still while the mouse does (the band's own control)")
        leave()
        x, y = game.pointer_after_moving_to_other_window()
        ox, oy, ow, oh = game.window_rect(game.other_window)
        self.assertTrue(ox <= x < ox + ow and oy <= y < oy + oh, "away, the pointer is free to reach the other window")
        game.wander_over_both_windows()
        away = changed_pixels(before, self.view_after_a_while(game, name + "-2-away"))
        come_back()
        back = changed_pixels(before, self.view_after_a_while(game, name + "-3-back"))
        print("%s, %s: %d of 36000 pixels changed while away, %d after coming back" % (self.edition, name, away, back))
        self.assertEqual(away, 0, "the view holds while away")
        self.assertEqual(back, 0, "the view holds on coming back, and the click back fires no shot")
        self.assert_playing_on(game, "after coming back")

    def minimise_and_restore(self, game):
        before = self.view_after_a_while(game, "minimise-1-before")
        game.minimise_and_restore()
        restored = changed_pixels(before, self.view_after_a_while(game, "minimise-2-restored"))
        print("%s, minimise and restore: %d of 36000 pixels changed" % (self.edition, restored))
        self.assertEqual(restored, 0, "the view holds through minimise and restore")
        self.assert_playing_on(game, "after restoring")

    def test_away_and_back_in_every_way_then_minimise_and_restore(self):
        with self.play() as game:
            game.wait_for(lobby_shown, timeout=LOBBY_SECONDS, message="the lobby")
            # The band's control, in a round of its own, so that each away-and-back round stays short.
            self.play_round(game, "mouse look before leaving",
                            lambda: self.assert_look_works(game, "before leaving (the band's control)"))
            for name, leave, come_back in self.rounds:
                with self.subTest(name):
                    self.play_round(game, name, lambda name=name, leave=leave, come_back=come_back: self.away_and_back(
                        game, name, getattr(game, leave), getattr(game, come_back)))
            with self.subTest("minimise and restore"):
                self.play_round(game, "minimise and restore", lambda: self.minimise_and_restore(game))
