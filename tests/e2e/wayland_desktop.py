"""What the Linux edition's sessions on a Wayland desktop share (test_wayland.py on sway, test_gnome.py on GNOME's
mutter): the game, an X11 program, runs through the compositor's XWayland (testkit.wayland), and the player's hand
takes the compositor's own input path. OnAWaylandDesktop holds the checks both desktops play beside the
away-and-back rounds: mouse look far past where the window's edge would stop a free pointer, with a shot; Shift+F
and back; one click, without a move of the mouse, on a studio row over the lobby, on DEPLOY after the bots ended
a match, and on the studio's DONE in a match (the desktop shows the pointer where the hand left it, and the game
must click there too); and the close button, status 0."""

import time

from desktop import MATCH_END_SECONDS, AwayAndBack, changed_pixels
from testkit.images import near
from testkit.layout import (CLOSE_RED, HEIGHT, ON_DEPLOY, ON_DONE, ON_STUDIO_BODY, STUDIO_BODY_ROW, WIDTH,
                            close_button_point, lobby_shown, studio_shown)
from testkit.timing import LOADED_HOLD_SECONDS, until_seen, wait_until
from testkit.wayland import SCREEN

FAR_PAST_THE_EDGE = 3000  # pixels of mouse movement to the right: more than twice the window's width
HAND_PATH_STEPS = 12  # moves of the hand from one window to the other
FULL_SCREEN_SECONDS = 15  # for the compositor to give the window the whole screen, or its size back
SIZE_SETTLE_SECONDS = 0.5  # between two reads of the window's size that must agree
MATCH_TRIES = 3  # matches in which a round that the bots' end of a match cut short is played


def press_o(game):
    """O, pressed and held as on a loaded machine; the checks press it again when the studio did not follow it
    within 10 s, where a loaded XWayland now and then loses a key."""
    game.key("o", hold=LOADED_HOLD_SECONDS)


class WaylandHand:
    """The hand of a session on a Wayland desktop (mixed in before OnADesktop): the compositor's own input
    device, `self.x.hand`, whose moves and clicks the compositor sees as a mouse's."""

    def hand_to(self, x, y):
        self.x.hand.move_to(x, y)

    def hand_by(self, dx, dy):
        self.x.hand.move(dx, dy)

    def hand_button(self, down):
        self.x.hand.button(down)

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


class OnAWaylandDesktop(AwayAndBack):
    """The checks a Wayland desktop plays beside the away-and-back rounds, mixed into a unittest.TestCase whose
    `play()` opens a session with WaylandHand, and whose `edition` names the desktop in what it prints."""

    def test_mouse_look_far_past_the_windows_edge(self):
        """With the cursor captured, the view turns on as long as the mouse moves: an absolute pointer would stop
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
                print("%s: %d px to the right, then %d px more, turned %d then %d of %d pixels"
                      % (self.edition, FAR_PAST_THE_EDGE, WIDTH // 2, changed_pixels(before, turned_at_the_end),
                         further, game.band_size()))
                self.assertGreater(further, 0, "the view turns on far past the window's edge")
                self.assert_pointer_confined(game, "far past the edge")

            self.play_round(game, "far past the edge", turns_on)

    def test_full_screen_studio_one_click_deploys_after_a_match_and_the_close_button(self):
        with self.play() as game:
            self.in_the_lobby(game)
            full = self.shift_f(game, "the window filling the screen")
            print("%s: Shift+F made the window %s on a %s screen" % (self.edition, full, SCREEN))
            self.assertEqual(full, SCREEN, "Shift+F fills the screen")
            back = self.shift_f(game, "the window's size back")
            print("%s: Shift+F again made it %s" % (self.edition, back))
            self.assertEqual(back, (WIDTH, HEIGHT), "Shift+F again gives the window its size back")
            # Every check after it reads the window at the size it came back at, never past its edges.
            game.view_size = back
            game.window_back_in_place()

            self.one_click_on_a_studio_row_over_the_lobby(game)
            self.one_click_deploys_after_a_match(game)

            # The close button: the hand goes there and holds the button down until the game ends.
            game.wait_for(lambda image: near(image.pixel(*close_button_point(image.width)), CLOSE_RED),
                          message="the close button")
            gx, gy, gw, _ = game.window_rect(game.window)
            close_x, close_y = close_button_point(gw)
            game.hand_to(gx + close_x, gy + close_y)
            game.hand_button(True)
            try:
                status = game.wait_exit(30)
            finally:
                game.hand_button(False)
            self.assertEqual(status, 0)

    def shift_f(self, game, what):
        """Shift+F, pressed again (at most TRIES times) while the window keeps its size for FULL_SCREEN_SECONDS:
        on a loaded machine XWayland now and then hands the game the F before the Shift ("Key repeat discarded,
        Wayland compositor doesn't seem to be processing events fast enough"). The size the window settles at."""
        before = game.geometry()

        def resized():
            if not wait_until(lambda: game.geometry() != before, FULL_SCREEN_SECONDS):
                raise AssertionError(what)
            size = None
            while size != game.geometry():  # the compositor may resize it in more than one step
                size = game.geometry()
                time.sleep(SIZE_SETTLE_SECONDS)
            return size

        return until_seen(lambda: game.key("shift+f", hold=LOADED_HOLD_SECONDS), resized, what)

    def one_click_on_a_studio_row_over_the_lobby(self, game):
        """The hand rests the pointer on where the studio's first row will be, and O opens the studio: one click
        there, with no move of the mouse, takes that row's next choice (a game that moved the pointer to the
        window's middle clicked the backpack's row there, while the desktop showed the pointer on the first).
        O then closes the studio."""
        gx, gy, _, _ = game.window_rect(game.window)
        game.hand_to(gx + ON_STUDIO_BODY[0], gy + ON_STUDIO_BODY[1])
        time.sleep(0.1)
        before = game.until_shown(lambda: press_o(game), studio_shown, "O to open the studio over the lobby")
        pointer = game.pointer()
        game.fire()
        game.wait_for(lambda image: image.region(STUDIO_BODY_ROW) != before.region(STUDIO_BODY_ROW),
                      message="one click, with no move, on the studio's first row")
        print("%s: over the lobby, one click with no move took the studio's first row's next choice (the X "
              "server had the pointer at %s, the row's middle at %s)"
              % (self.edition, pointer, (gx + ON_STUDIO_BODY[0], gy + ON_STUDIO_BODY[1])))
        game.until_shown(lambda: press_o(game), lambda image: not studio_shown(image), "O to close the studio")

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
            game.until_shown(lambda: press_o(game), studio_shown, "O to open the studio over the match")
            game.hand_to(gx + ON_DONE[0], gy + ON_DONE[1])
            time.sleep(0.1)
            game.fire()
            game.wait_for(lambda image: not studio_shown(image), message="DONE to close the studio")
            game.until_shown(lambda: press_o(game), studio_shown, "O to open the studio over the match again")
            if game.lobby_showing():
                print("%s: the bots ended match %d before the click on DONE" % (self.edition, attempt))
                continue
            pointer = game.pointer()
            game.fire()
            game.wait_for(lambda image: not studio_shown(image), message="one click, with no move, on DONE")
            print("%s: over a match, one click with no move closed the studio by DONE (the X server had the "
                  "pointer at %s, DONE's middle at %s)"
                  % (self.edition, pointer, (gx + ON_DONE[0], gy + ON_DONE[1])))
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
            print("%s: one click on DEPLOY started the %s match (the X server had the pointer at %s, DEPLOY's "
                  "middle at %s)" % (self.edition, match, pointer, (gx + ON_DEPLOY[0], gy + ON_DEPLOY[1])))
            if match == "first":
                self.assertTrue(wait_until(game.lobby_showing, MATCH_END_SECONDS, interval=0.2),
                                "the bots end the match")
                print("%s: the bots ended the match after %.1f s" % (self.edition, time.monotonic() - started))
                game.wait_frames(5)
            else:
                self.one_click_on_done_over_a_match(game)
        game.wait_for(lobby_shown, timeout=MATCH_END_SECONDS, message="the end of the second match")
