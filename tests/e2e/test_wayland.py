"""The Linux edition on a Wayland desktop, where most Linux players sit: the game, an X11 program, runs through
XWayland under sway (started headless), and the player's mouse takes the compositor's own pointer path (a
virtual pointer: relative motion, buttons, the compositor's focus on a click). The lobby, a deploy, mouse look
far past where the window's edge would stop a free pointer, a shot, away and back (the compositor moving the
focus to xcalc and back, or a click bringing it back, then the game hidden in the scratchpad and shown again,
sway's minimise) with the view held; Shift+F and back; one click, without a move of the mouse, on a studio row
over the lobby, on DEPLOY after the bots ended a match, and on the studio's DONE in a match; and the close
button, status 0."""

import time
import unittest

from desktop import MATCH_END_SECONDS, OTHER_WINDOW_AT, AwayAndBack, OnADesktop, changed_pixels
from harness import GameSession
from testkit.game import WINDOW_TITLE
from testkit.images import near
from testkit.layout import (CLOSE_RED, HEIGHT, ON_DEPLOY, ON_DONE, ON_STUDIO_BODY, STUDIO_BODY_ROW, WIDTH,
                            close_button_point, lobby_shown, studio_shown)
from testkit.timing import LOADED_HOLD_SECONDS, wait_until
from testkit.wayland import SCREEN, SwayServer

FAR_PAST_THE_EDGE = 3000  # pixels of mouse movement to the right: more than twice the window's width
HAND_PATH_STEPS = 12  # moves of the hand from one window to the other
FULL_SCREEN_SECONDS = 15  # for the compositor to give the window the whole screen, or its size back
MATCH_TRIES = 3  # matches in which a round that the bots' end of a match cut short is played


class SwayDesktopSession(OnADesktop, GameSession):
    """The game on sway's XWayland, xcalc beside it; the hand is the virtual pointer, the focus moved by sway."""

    def start_x_server(self):
        self.sway = SwayServer(self.workdir, WINDOW_TITLE, OTHER_WINDOW_AT)
        return self.sway

    def start_window_manager(self):
        """sway is the window manager."""

    # ---- the hand: the compositor's virtual pointer ----

    def hand_to(self, x, y):
        self.sway.pointer.move_to(x, y)

    def hand_by(self, dx, dy):
        self.sway.pointer.move(dx, dy)

    def hand_button(self, down):
        self.sway.pointer.button(down)

    def pointer_after_moving_to_other_window(self, settle_seconds=0.2):
        """The hand sweeps the pointer from the game's middle onto the other window's in a stream of moves, as a
        mouse sends them: XWayland takes the first moves of the pointer that the game had captured as relative
        motion inside the game's window, and lets it go once it has left the window (one jump onto the other
        window ended at the screen's edge)."""
        gx, gy, gw, gh = self.window_rect(self.window)
        ox, oy, ow, oh = self.window_rect(self.other_window)
        start, end = (gx + gw // 2, gy + gh // 2), (ox + ow // 2, oy + oh // 2)
        for i in range(1, HAND_PATH_STEPS + 1):
            self.hand_to(start[0] + (end[0] - start[0]) * i // HAND_PATH_STEPS,
                         start[1] + (end[1] - start[1]) * i // HAND_PATH_STEPS)
            self.wait_frames(1)
        time.sleep(settle_seconds)
        return self.pointer()

    def move_mouse_by(self, dx, dy, steps=1):
        for i in range(steps):
            self.hand_by(dx * (i + 1) // steps - dx * i // steps, dy * (i + 1) // steps - dy * i // steps)
            self.wait_frames(2)

    # ---- the focus, moved by the compositor ----

    def focus_by_compositor(self, window, what):
        if not self.sway.swaymsg("[id=%d] focus" % window):
            raise AssertionError("sway did not focus %s" % what)
        self.wait_for_focus(window, what)

    def leave_by_compositor_focus(self):
        self.focus_by_compositor(self.other_window, "the other window")

    def come_back_by_compositor_focus(self):
        """The hand rests the pointer on the game's window, then the compositor gives the game the focus (a key
        of the desktop's, a task bar). With the pointer left over the other window the game had the focus and
        mouse look, but its clicks went to the window under the pointer: the compositor locks the pointer for
        the game only over the game's window."""
        gx, gy, gw, gh = self.window_rect(self.window)
        self.hand_to(gx + gw // 3, gy + gh // 2)
        self.wait_frames(2)
        self.focus_by_compositor(self.window, "the game")

    def minimise_and_restore(self, seconds=2):
        """Hidden in sway's scratchpad, as a minimise hides a window, and shown again where it was."""
        if not self.sway.swaymsg("[id=%d] move scratchpad" % self.window):
            raise AssertionError("sway did not hide the game")
        time.sleep(seconds)
        if not self.sway.swaymsg("[id=%d] scratchpad show, move absolute position 0 0" % self.window):
            raise AssertionError("sway did not show the game again")
        self.wait_for_focus(self.window, "the game after it was shown again")


class OnSway(AwayAndBack, unittest.TestCase):
    edition = "sway"
    rounds = [("compositor-focus-away-click-back", "leave_by_compositor_focus", "come_back_by_click"),
              ("compositor-focus-away-focus-back", "leave_by_compositor_focus", "come_back_by_compositor_focus")]

    def play(self):
        return SwayDesktopSession()

    def test_mouse_look_far_past_the_windows_edge(self):
        """With the pointer locked, the view turns on as long as the mouse moves: an absolute pointer would stop
        at the window's right edge, 1280 - 640 pixels of turn from the middle."""
        with self.play() as game:
            self.in_the_lobby(game)

            def turns_on():
                before = game.view_band()
                game.sweep_pointer(FAR_PAST_THE_EDGE, 0)
                turned_at_the_end = game.view_band()
                game.sweep_pointer(WIDTH // 2, 0)  # past the edge already, twice over
                further = changed_pixels(turned_at_the_end, self.band_change(game, turned_at_the_end,
                                                                             "the view turning past the edge"))
                print("sway: %d px to the right, then %d px more, turned %d then %d of %d pixels"
                      % (FAR_PAST_THE_EDGE, WIDTH // 2, changed_pixels(before, turned_at_the_end), further,
                         game.band_size()))
                self.assertGreater(further, 0, "the view turns on far past the window's edge")
                self.assert_pointer_confined(game, "far past the edge")

            self.play_round(game, "far past the edge", turns_on)

    def test_full_screen_studio_one_click_deploys_after_a_match_and_the_close_button(self):
        with self.play() as game:
            self.in_the_lobby(game)
            game.key("shift+f", hold=LOADED_HOLD_SECONDS)
            full = wait_until(lambda: game.geometry() == SCREEN, FULL_SCREEN_SECONDS)
            print("sway: Shift+F made the window %s on a %s screen" % (game.geometry(), SCREEN))
            self.assertTrue(full, "Shift+F fills the screen")
            game.key("shift+f", hold=LOADED_HOLD_SECONDS)
            back = wait_until(lambda: game.geometry() == (WIDTH, HEIGHT), FULL_SCREEN_SECONDS)
            print("sway: Shift+F again made it %s" % (game.geometry(),))
            self.assertTrue(back, "Shift+F again gives the window its size back")
            game.sway.swaymsg("[id=%d] move absolute position 0 0" % game.window)

            self.one_click_on_a_studio_row_over_the_lobby(game)
            self.one_click_deploys_after_a_match(game)

            # The close button: the hand goes there and holds the button down until the game ends.
            game.wait_for(lambda image: near(image.pixel(*close_button_point(WIDTH)), CLOSE_RED),
                          message="the close button")
            game.hand_to(*close_button_point(WIDTH))
            game.hand_button(True)
            try:
                status = game.wait_exit(30)
            finally:
                game.hand_button(False)
            self.assertEqual(status, 0)

    def one_click_on_a_studio_row_over_the_lobby(self, game):
        """The hand rests the pointer on where the studio's first row will be, and O opens the studio: one click
        there, with no move of the mouse, takes that row's next choice (a game that moved the pointer to the
        window's middle clicked the backpack's row there, while the desktop showed the pointer on the first).
        O then closes the studio."""
        gx, gy, _, _ = game.window_rect(game.window)
        game.hand_to(gx + ON_STUDIO_BODY[0], gy + ON_STUDIO_BODY[1])
        time.sleep(0.1)
        game.key("o", hold=LOADED_HOLD_SECONDS)
        before = game.wait_for(studio_shown, message="O to open the studio over the lobby")
        pointer = game.pointer()
        game.fire()
        game.wait_for(lambda image: image.region(STUDIO_BODY_ROW) != before.region(STUDIO_BODY_ROW),
                      message="one click, with no move, on the studio's first row")
        print("sway: over the lobby, one click with no move took the studio's first row's next choice (the X "
              "server had the pointer at %s, the row's middle at %s)"
              % (pointer, (gx + ON_STUDIO_BODY[0], gy + ON_STUDIO_BODY[1])))
        game.key("o", hold=LOADED_HOLD_SECONDS)
        game.wait_for(lambda image: not studio_shown(image), message="O to close the studio")

    def one_click_on_done_over_a_match(self, game):
        """In a match O opens the studio and the hand clicks DONE, which captures the cursor again; the mouse
        then rests, O opens the studio again, and one click, with no move, lands on DONE, where the pointer
        shows, and closes it (a game that moved the pointer to the window's middle clicked the backpack's row
        there, and the studio stayed open). The bots end a match within seconds: if they end it before the
        click, the hand deploys again and plays the round in the next match."""
        gx, gy, _, _ = game.window_rect(game.window)
        for attempt in range(1, MATCH_TRIES + 1):
            if attempt > 1:
                game.wait_for(lobby_shown, timeout=MATCH_END_SECONDS, message="the end of the match")
                game.hand_to(gx + ON_DEPLOY[0], gy + ON_DEPLOY[1])
                time.sleep(0.1)
                game.fire()
                self.assertTrue(wait_until(lambda: not game.lobby_showing(), 10, interval=0.05),
                                "one click on DEPLOY starts a match")
            game.key("o", hold=LOADED_HOLD_SECONDS)
            game.wait_for(studio_shown, message="O to open the studio over the match")
            game.hand_to(gx + ON_DONE[0], gy + ON_DONE[1])
            time.sleep(0.1)
            game.fire()
            game.wait_for(lambda image: not studio_shown(image), message="DONE to close the studio")
            game.key("o", hold=LOADED_HOLD_SECONDS)
            game.wait_for(studio_shown, message="O to open the studio over the match again")
            if game.lobby_showing():
                print("sway: the bots ended match %d before the click on DONE" % attempt)
                continue
            pointer = game.pointer()
            game.fire()
            game.wait_for(lambda image: not studio_shown(image), message="one click, with no move, on DONE")
            print("sway: over a match, one click with no move closed the studio by DONE (the X server had the "
                  "pointer at %s, DONE's middle at %s)" % (pointer, (gx + ON_DONE[0], gy + ON_DONE[1])))
            return
        self.fail("the bots ended %d matches before the round was played" % MATCH_TRIES)

    def one_click_deploys_after_a_match(self, game):
        """The hand clicks DEPLOY and rests while the bots end the match; the pointer shows on DEPLOY again, and
        one click there, with no move of the mouse, starts the next match. The match shows the first time too
        (a control)."""
        gx, gy, _, _ = game.window_rect(game.window)
        for match in ("first", "next"):
            if match == "first":
                game.hand_to(gx + ON_DEPLOY[0], gy + ON_DEPLOY[1])
                time.sleep(0.1)
            pointer = game.pointer()
            started = time.monotonic()
            game.fire()
            self.assertTrue(wait_until(lambda: not game.lobby_showing(), 10, interval=0.05),
                            "one click on DEPLOY starts the %s match" % match)
            print("sway: one click on DEPLOY started the %s match (the X server had the pointer at %s, DEPLOY's "
                  "middle at %s)" % (match, pointer, (gx + ON_DEPLOY[0], gy + ON_DEPLOY[1])))
            if match == "first":
                self.assertTrue(wait_until(game.lobby_showing, MATCH_END_SECONDS, interval=0.2),
                                "the bots end the match")
                print("sway: the bots ended the match after %.1f s" % (time.monotonic() - started))
                game.wait_frames(5)
            else:
                self.one_click_on_done_over_a_match(game)
        game.wait_for(lobby_shown, timeout=MATCH_END_SECONDS, message="the end of the second match")


if __name__ == "__main__":
    unittest.main()
