"""The web edition in real browsers: each browser of tools/testkit/browsers.py (Debian's Chromium and Firefox ESR),
in a window of 1280x720 under its own Xvfb, opens the page served on 127.0.0.1 and is driven with xdotool and
heard through the PulseAudio null sink, like the desktop game in the e2e tests. The same checks run in every
browser: one class of checks, one test class per browser made from it (VORN_WEB_BROWSERS picks some).

The page must have been built by scripts/build-web (build-web/dist/)."""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

from checks import check_face, check_lobby_layout
from spectrum import onsets, rms
from testkit.browsers import HEIGHT, WIDTH, chosen
from testkit.game import WINDOW_TITLE
from testkit.images import near
from testkit.layout import (BACKDROP, BLOCK_BROWN, BLUE, CLOSE_RED, DEPLOY_GREEN, DEPLOY_RECT_EDGES, GOLD,
                            IN_STUDIO_PANEL, ON_BACKDROP, ON_DEPLOY, ON_MAP, STUDIO_PANEL, VERDANT_SKY,
                            close_button_point, lobby_shown)
from testkit.page import (MAP_BUTTON, PAGE_SECONDS, PageSession, in_match, keep_screen, recapture_line_shown,
                          sky_pixels, sky_shown)
from testkit.pageserver import PageServer
from testkit.servers import SAMPLE_RATE
from testkit.timing import until_seen, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
DIST = os.environ.get("VORN_WEB_DIST") or os.path.join(HERE, "..", "..", "build-web", "dist")
VIEW_SETTLE_SECONDS = 10  # for the view to hold still after a turn
CHANGE_SECONDS = 30  # for the screen to follow a click or key: a loaded machine repaints a browser slowly
ESC_SECONDS, ESC_TRIES = 10, 3  # for the page's line after Esc, and how many Escs
SCREEN = (1920, 1080)  # the Xvfb screen that each browser runs on (the harness's)
RESIZED = (1000, 600)  # the window's size after the lobby check's resize
CLOSE_BUTTON_TOP = 12  # the close button's top edge, pixels below the page's

# Narrow strips from top to bottom, across the view: how much of them is sky tells where the view looks.
SKY_STRIPS = [(x, 0, 4, HEIGHT) for x in (160, 480, 800, 1120)]
LOOK_PIXELS = 240  # a mouse move that tilts the view by 0.6 rad
# The check that the lock comes back by a click needs some 8 s of match, and with frames faster than the game's
# longest step the match runs in real time: the bots end it about 6 s after DEPLOY for a player who stands still.
# Sprinting ahead and to the left first (W, A and Left Shift) takes the player out between them: after 5 to 6 s
# of match time they catch up some 13 s later. The sprint is timed by the match's clock, not the test's: a loaded
# machine runs less match time in a second, and a sprint of a second or two leads into the bots sooner than
# standing still.
RUN_AWAY_TICKS = 6  # ticks of the match clock, each a second of match time
CLOCK_BAND = (WIDTH // 2 - 80, 14, 160, 36)  # the HUD's "TIME: 14:59", gold over the view
# Gold pixels of the whole clock (665 to 725); a browser's notice that the page has the pointer covers it while
# it slides in and out, and a clock partly covered is no tick.
CLOCK_GOLD_LEAST = 600
CLOCK_SECONDS = 120  # at most for those ticks, on a machine whose match runs at a tenth of real time
SKY_CHANGE = 200  # pixels of the strips (of 11,520) by which a tilt of 0.6 rad changes the sky at least
MESSAGE_BAND = (0, 280, WIDTH, 80)  # the page's one line, at 45 % of its height
SILENCE_RMS = 50
# Held fire: the carbine's shots back to back at full speed, one every 0.11 s of match time at most; a loaded
# machine, whose frames the game caps at 0.05 s, runs the match and so the cadence slower than real time.
CARBINE_SHOT_SECONDS = 0.11
HOLD_FIRE_SECONDS = 1.5
# A gunshot heard: 5 ms louder than this (RMS, its first ones near 8,000) after 10 ms below it. A shot cut short
# by the next has fallen below it 45 ms after its start. Shots come at least 0.11 s apart (a frame's step is never
# more than the time it took): a loud block closer than GUNSHOT_GAP_SECONDS to the last onset is the same sound,
# come back after a gap that a loaded sound server leaves in it now and then (15 ms, in WebKit).
GUNSHOT_ONSET_RMS = 3000
GUNSHOT_QUIET_SECONDS = 0.01
GUNSHOT_GAP_SECONDS = 0.06
SOUND_REPORT_SECONDS = 1.5  # the page's sound report comes every half second
# Under load WebKit's sound output now and then leaves a gap in a sound or a shot unheard (one hold in four at a
# load average of 10), and its frames stall long enough for a hold to fire only once: the trigger is held once
# more in the same match, and a page that leaves a shot unheard again, or fires fewer than HELD_SHOTS, fails.
HOLDS = 2
HELD_SHOTS = 3

# Injected before the page's own scripts: what the page does with Web Audio, reported to the page server every half
# second. Every factory method of the page's sound contexts is counted by name (the nodes made: a
# ScriptProcessorNode would mix the sound on the page's main thread), and so are the buffer sources started and
# ended (a source that never ends would leave its context running) and the contexts made with their last state.
SOUND_COUNTS = """<script>
(function () {
  var counts = {contexts: 0, made: {}, started: 0, ended: 0, state: ""};
  var Context = window.AudioContext || window.webkitAudioContext;
  Object.getOwnPropertyNames(Object.getPrototypeOf(Context.prototype)).concat(
      Object.getOwnPropertyNames(Context.prototype)).forEach(function (name) {
    if (!/^create/.test(name)) return;
    var method = Context.prototype[name];
    Context.prototype[name] = function () {
      counts.made[name] = (counts.made[name] || 0) + 1;
      return method.apply(this, arguments);
    };
  });
  function Counted() {
    var context = new Context(...arguments);
    counts.contexts++;
    counts.state = context.state;
    context.addEventListener("statechange", function () { counts.state = context.state; });
    return context;
  }
  Counted.prototype = Context.prototype;
  window.AudioContext = window.webkitAudioContext = Counted;
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    counts.started++;
    this.addEventListener("ended", function () { counts.ended++; });
    return start.apply(this, arguments);
  };
  setInterval(function () {
    fetch("/report", {method: "POST", body: JSON.stringify(counts)}).catch(function () {});
  }, 500);
})();
</script>
"""
FACE_SHOTS = 4  # screenshots of the turning operative, about a twelfth of a turn apart

# Injected before the page's own script: every capture-phase mouse button listener it adds on the window is
# dropped, so that the game alone must keep the click that takes the lock back from firing or quitting.
WITHOUT_CAPTURE_HANDLERS = """<script>
(function () {
  const add = window.addEventListener;
  window.addEventListener = function (type, listener, options) {
    const capture = options === true || (options && options.capture);
    if (capture && (type === "mousedown" || type === "mouseup")) return;
    return add.call(this, type, listener, options);
  };
})();
</script>
"""


def gunshots_heard(samples):
    """Where each gunshot of a held trigger begins in `samples`."""
    heard = []
    for start in onsets(samples, GUNSHOT_ONSET_RMS, GUNSHOT_QUIET_SECONDS):
        if not heard or start - heard[-1] >= GUNSHOT_GAP_SECONDS * SAMPLE_RATE:
            heard.append(start)
    return heard


def with_sound_counts(page):
    return page.replace("<script", SOUND_COUNTS + "<script", 1)


def without_capture_handlers(page):
    return page.replace("<script>", WITHOUT_CAPTURE_HANDLERS + "<script>", 1)

# What a French (AZERTY) keyboard sends, where its letters differ from an American one's: the place (code) is the
# same, the label (key) and the key code that follows it (keyCode) are the French ones. Injected before the page's
# own scripts, it gives every key event of the page, as the browser made it, a French keyboard's label.
FRENCH_LABELS = {"KeyQ": ("a", 65), "KeyA": ("q", 81), "KeyW": ("z", 90), "KeyZ": ("w", 87),
                 "Semicolon": ("m", 77), "KeyM": (",", 188)}
ON_A_FRENCH_KEYBOARD = """<script>
(function () {
  const labels = %s;
  function labelAsOnAFrenchKeyboard(event) {
    const label = labels[event.code];
    if (!label) return;
    Object.defineProperty(event, "key", { value: label[0], configurable: true });
    Object.defineProperty(event, "keyCode", { value: label[1], configurable: true });
    Object.defineProperty(event, "which", { value: label[1], configurable: true });
  }
  window.addEventListener("keydown", labelAsOnAFrenchKeyboard, true);
  window.addEventListener("keyup", labelAsOnAFrenchKeyboard, true);
})();
</script>
""" % json.dumps({code: list(label) for code, label in FRENCH_LABELS.items()})


def on_a_french_keyboard(page):
    return page.replace("<script", ON_A_FRENCH_KEYBOARD + "<script", 1)


VIEW_ABOVE_HORIZON = (0, 60, WIDTH, 280)  # the pillars and the sky, below the HUD's top line, above the bots
WALK_CHANGE = 5000  # pixels of it that a walk or step of a second changes at least (some 18,000 walking ahead)
WALK_SECONDS = 0.5
WALK_HOLD_SECONDS = 4.0



def sky_seen(image):
    """How many pixels of the strips across the view are sky."""
    return sum(image.count(VERDANT_SKY, strip, tolerance=3) for strip in SKY_STRIPS)


MATCH_TRIES = 3  # fresh pages for a check that the bots' end of the match came before


class MatchEnded(AssertionError):
    """The match was over (the bots struck the player down) before a check that needs it could be made."""


def played_again_if_the_match_ended(check):
    """Runs `check()`, which opens its own page, again in a fresh page when it ended in MatchEnded, MATCH_TRIES
    times in all: a browser that draws fast lets the bots reach the player within seconds of DEPLOY. A fault
    that ends the match itself fails every try."""
    for attempt in range(1, MATCH_TRIES + 1):
        try:
            return check()
        except MatchEnded as ended:
            if attempt == MATCH_TRIES:
                raise
            print("test_web: %s; played again in a fresh page" % ended, file=sys.stderr)


def close_button_at(image, width):
    return near(image.pixel(*close_button_point(width)), CLOSE_RED, 3)


def close_button_drop(image):
    """How far below its place at the top of the window the close button shows, at the window's right edge
    (below a browser's toolbar, say); None when it shows nowhere down that edge."""
    x, _ = close_button_point(image.width)
    found = image.bounds(CLOSE_RED, (x, 0, 1, min(image.height, 240)), tolerance=3)
    return None if found is None else found[1] - CLOSE_BUTTON_TOP


def in_full_screen(point, frame):
    """Where a point of the game's frame of `frame` (width, height) shows when full screen scales that frame to
    the whole screen, as large as it fits, in the middle."""
    scale = min(SCREEN[0] / frame[0], SCREEN[1] / frame[1])
    left = (SCREEN[0] - frame[0] * scale) / 2
    top = (SCREEN[1] - frame[1] * scale) / 2
    return round(left + point[0] * scale), round(top + point[1] * scale)


def page_message(image):
    """What the page's one line shows instead of the game: its blue text, and whether it has the green link."""
    return (image.count(BLUE, MESSAGE_BAND, tolerance=40) > 50,
            image.count(DEPLOY_GREEN, MESSAGE_BAND, tolerance=40) > 20,
            image.count(BACKDROP, (0, 0, WIDTH, 250)) == WIDTH * 250)


class WebEditionChecks:
    """The checks of the web edition; `browser` is set by each test class made below."""

    browser = None

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(DIST, "index.html")):
            raise AssertionError("no web edition in %s: scripts/build-web builds it" % os.path.abspath(DIST))
        if not shutil.which(cls.browser.program):
            raise AssertionError("no %s: scripts/setup --tests installs %s" % (cls.browser.program,
                                                                             cls.browser.package))
        cls.server = PageServer(DIST)
        cls.server_without_capture_handlers = PageServer(DIST, edit_page=without_capture_handlers)
        cls.server_with_sound_counts = PageServer(DIST, edit_page=with_sound_counts)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.server_without_capture_handlers.stop()
        cls.server_with_sound_counts.stop()

    def page(self, webgl=True, sound=False, server=None):
        profile = tempfile.mkdtemp(prefix="vorn-web-profile-")
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        return PageSession(self.browser, (server or self.server).url, profile, webgl=webgl, sound=sound)

    def shot(self, game, name):
        keep_screen(game, "%s-%s" % (self.browser.name, name))

    def test_lobby_in_a_titled_window_with_map_clicks_kept_keys_resizes_and_full_screen(self):
        with self.page() as game:
            self.assertRegex(game.title(), self.browser.window_name(WINDOW_TITLE))
            self.assertEqual(game.geometry(), (WIDTH, HEIGHT))
            lobby = game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
            self.shot(game, "lobby")
            check_lobby_layout(self, lobby)
            self.assertTrue(close_button_at(lobby, WIDTH), "the close button at the window's right edge")

            first_map = lobby.region(MAP_BUTTON)
            game.click(*ON_MAP)
            second_map = game.wait_for(lambda img: img.region(MAP_BUTTON) != first_map and lobby_shown(img),
                                       timeout=10, message="the next map's name").region(MAP_BUTTON)

            # The browser's keys stay with the game: F5 would reload the page (a blank canvas, then the first
            # map), Space scroll it, F11 take the browser to full screen. A key the browser acts on before the
            # page sees it (its own_keys) cannot be kept by any page: it is left out, and said so.
            for key in ("F5", "space", "F11"):
                if key in self.browser.own_keys:
                    print("test_web: %s acts on %s itself, before the page: not pressed" % (self.browser.label, key),
                          file=sys.stderr)
                else:
                    game.press_as_keyboard(key)
            time.sleep(2)
            kept = game.screenshot()
            self.assertTrue(lobby_shown(kept), "the lobby, not a page reloading")
            self.assertTrue(kept.region(MAP_BUTTON) == second_map, "the map chosen before the keys: no reload")
            self.assertEqual((kept.width, kept.height), (WIDTH, HEIGHT), "the window's size: no full screen")
            self.assertEqual(kept.bounds(DEPLOY_GREEN, (0, 240, 420, 90)), DEPLOY_RECT_EDGES,
                             "DEPLOY where it was: the page not scrolled")

            # The canvas follows the window's size, and the close button its right edge.
            game.resize(*RESIZED)
            game.wait_for(lambda img: close_button_at(img, RESIZED[0]) and lobby_shown(img), timeout=10,
                          message="the close button at the new right edge")

            # Shift+F asks the browser for full screen, which shows the game's frame scaled to the whole screen
            # (a window grown to the screen, or larger than the window where no window manager grows it);
            # Shift+F again brings the window back, with the canvas at the window's size, not the size the
            # game started with.
            game.key("shift+f")
            if self.browser.window_manager:
                # The window grows to the screen, and the game's frame is scaled to it whole, in the middle:
                # never drawn at the window's old size in a corner.
                game.wait_for(lambda img: (img.width, img.height) == SCREEN, timeout=CHANGE_SECONDS,
                              message="the window grown to the screen")
                game.wait_for(lambda img: near(img.pixel(*in_full_screen(close_button_point(RESIZED[0]), RESIZED)),
                                               CLOSE_RED, 3), timeout=CHANGE_SECONDS,
                              message="the close button at the right edge of the frame scaled to the screen")
                self.shot(game, "full-screen")
                # A click lands on what the player sees there: the MAP button, scaled, shows the next map.
                left, top = in_full_screen(MAP_BUTTON[:2], RESIZED)
                right, bottom = in_full_screen((MAP_BUTTON[0] + MAP_BUTTON[2], MAP_BUTTON[1] + MAP_BUTTON[3]), RESIZED)
                label_box = (left, top, right - left, bottom - top)
                shown_map = game.screenshot().region(label_box)
                game.click(*in_full_screen(ON_MAP, RESIZED))
                game.wait_for(lambda img: img.region(label_box) != shown_map, timeout=CHANGE_SECONDS,
                              message="the next map's name after a click on the scaled MAP button")
            else:
                game.wait_for(lambda img: not close_button_at(img, RESIZED[0]), timeout=CHANGE_SECONDS,
                              message="full screen")
            if not self.browser.window_kept_after_page_full_screen:
                # Its toolbar comes back above the page: the page has left full screen when the close button
                # shows again at the window's right edge, lower by the toolbar's height. The window is not as
                # it was, so the resize after full screen is left out, and said so.
                game.key("shift+f")
                game.wait_for(lambda img: close_button_drop(img) is not None and close_button_drop(img) > 0,
                              timeout=CHANGE_SECONDS, message="the close button at the right edge, below the toolbar")
                print("test_web: %s shows its toolbar after full screen: the resize after it is left out"
                      % self.browser.label, file=sys.stderr)
                return
            game.key("shift+f")
            game.wait_for(lambda img: close_button_at(img, RESIZED[0]) and lobby_shown(img), timeout=CHANGE_SECONDS,
                          message="the window again after full screen")
            game.resize(1100, 650)
            game.wait_for(lambda img: close_button_at(img, 1100) and lobby_shown(img), timeout=10,
                          message="the close button at the right edge after full screen")

    def test_the_operatives_hair_never_shows_below_the_skin_of_its_face(self):
        # The hair, a sphere a little larger than the head and set higher, lies close to the face: a depth test
        # that cannot part them shows the hair's colour through the face in streaks.
        with self.page() as game:
            game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
            for shot in range(FACE_SHOTS):
                image = game.screenshot()
                if shot == 0:
                    self.shot(game, "face")
                check_face(self, image, shot)
                time.sleep(0.9)

    def deploy(self, game):
        """The second map (MAP is also the first click, which lets the browser start the sound), then DEPLOY."""
        lobby = game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
        # The first click starts the browser's sound, which can hold the page up for longer than a press.
        game.click(*ON_BACKDROP)
        game.wait_frames(5)
        game.click(*ON_MAP)
        game.wait_for(lambda img: img.region(MAP_BUTTON) != lobby.region(MAP_BUTTON), timeout=CHANGE_SECONDS,
                      message="the next map's name")
        game.click(*ON_DEPLOY)
        return game.wait_for(lambda img: in_match(img) and not recapture_line_shown(img), timeout=CHANGE_SECONDS,
                             message="the second map's sky and the crosshair, without the page's line")

    def look(self, game, dy):
        """Moves the mouse up (dy < 0) or down with the cursor captured: the view tilts, and the sky grows or
        shrinks. Returns the sky seen then."""
        before = sky_seen(game.screenshot())
        game.move_mouse_by(0, dy, 4)
        grows = dy < 0
        game.wait_for(lambda img: (sky_seen(img) - before) * (1 if grows else -1) > SKY_CHANGE,
                      timeout=CHANGE_SECONDS, message="the view tilting with the captured mouse")
        return self.held_still(game)

    def held_still(self, game):
        """Waits for the view to hold still after a turn and returns the sky seen then. A loaded machine goes on
        turning the view a while after the moves reached the page: Firefox's view, read as soon as it had
        tilted enough, went on by 242 pixels of sky after the lock was dropped, and that was taken for the
        free mouse turning it."""
        seen = [sky_seen(game.screenshot())]

        def still():
            game.wait_frames(3)
            seen.append(sky_seen(game.screenshot()))
            return seen[-1] == seen[-2]

        wait_until(still, VIEW_SETTLE_SECONDS)
        return seen[-1]

    # Each match below is kept to a few seconds: the bots reach the player about five seconds after DEPLOY and
    # strike it down a few seconds later, which would end the match and take the lock and the shots with it. The
    # check that the lock comes back, longer than that, sprints away from them first (RUN_AWAY_TICKS).

    def test_a_match_locks_the_pointer_places_a_block_and_every_shot_of_a_held_trigger_is_heard(self):
        server = self.server_with_sound_counts
        with self.page(sound=True, server=server) as game:
            game.wait_for(lobby_shown, timeout=PAGE_SECONDS, message="the lobby")
            game.start_listening()
            time.sleep(0.5)
            self.assertLess(rms(game.stop_listening()), SILENCE_RMS, "the lobby is silent")

            match = self.deploy(game)
            self.assertLess(match.count(BLOCK_BROWN, tolerance=3), 50)
            game.key("q")
            game.wait_for(lambda img: img.count(BLOCK_BROWN, tolerance=3) > 20000, timeout=CHANGE_SECONDS,
                          message="a cover block in front of the player")
            self.shot(game, "match-with-block")

            # The lock is held: the mouse turns the view, and the button fires. Look up past the bots first, so
            # that only shots sound.
            self.look(game, -LOOK_PIXELS)
            self.shot(game, "match-locked")
            for hold in range(1, HOLDS + 1):
                started_before = server.reports[-1]["started"]
                game.start_listening()
                with game.holding_mouse():
                    held = time.monotonic()
                    time.sleep(HOLD_FIRE_SECONDS)
                held = time.monotonic() - held
                time.sleep(SOUND_REPORT_SECONDS)  # the last shot's sound, and a report after it
                heard = gunshots_heard(game.stop_listening())
                counts = server.reports[-1]
                started = counts["started"] - started_before
                if (len(heard) == started and started >= HELD_SHOTS) or hold == HOLDS:
                    break
                print("test_web: %s: %d of %d shots heard, at %s; the trigger held again" % (
                    self.browser.name, len(heard), started, heard), file=sys.stderr)
            # The page made every sound with a buffer source of its own (the shots it started are counted where
            # its nodes are, which proves the count sees them), through one gain node, and mixed nothing itself.
            made = counts["made"]
            self.assertEqual((counts["contexts"], made.get("createGain"), made.get("createBufferSource")),
                             (1, 1, counts["started"]), "one context, one gain node, a source per sound: %s" % counts)
            self.assertNotIn("createScriptProcessor", made, "no script processor: %s" % counts)
            self.assertEqual(counts["ended"], counts["started"], "every sound ended, nothing left running")
            # Every shot the page started was heard, at most as many as the carbine's cadence allows in the time
            # held (no shot heard twice); the lobby's first click let the sound start.
            self.assertEqual(counts["state"], "running")
            self.assertGreaterEqual(started, HELD_SHOTS, "gunshots of a held trigger")
            self.assertEqual(len(heard), started, "every shot heard, at %s" % heard)
            self.assertLessEqual(len(heard), held / CARBINE_SHOT_SECONDS + 1, "the carbine's cadence")

    def test_o_frees_the_cursor_over_the_studio_and_the_close_button_ends_the_page(self):
        played_again_if_the_match_ended(self.studio_over_the_match_and_closed)

    def studio_over_the_match_and_closed(self):
        # In a match of its own, opened at once: a fast browser lets the bots end a match within seconds.
        with self.page(sound=True) as game:
            self.deploy(game)
            # O frees the cursor over the studio, without the page's line; then the close button ends the game,
            # and the page says so. The match must still be on: over the lobby, which wants no lock, the line's
            # check would take the lobby's blue text on the backdrop for the line.
            game.key("o")
            studio = game.wait_for(lambda img: near(img.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, 12), timeout=10,
                                   message="the studio")
            if not sky_shown(studio):
                raise MatchEnded("the match was over under the studio")
            self.assertFalse(recapture_line_shown(studio), "no line over the studio")
            # From elsewhere: the game learns where the free cursor is from its moves.
            game.move_mouse(WIDTH // 2, HEIGHT // 2)
            game.click_that_may_quit(*close_button_point(WIDTH))
            ended = game.wait_for(lambda img: page_message(img) == (True, True, True), timeout=10,
                                  message="the page's line that the game has ended, with its link")
            self.shot(game, "ended")
            self.assertTrue(game.running(), "the browser stays open on the page")
            self.assertEqual(sky_pixels(ended), 0)

    def run_away(self, game):
        """Sprints away from the bots until the match clock has ticked RUN_AWAY_TICKS times."""
        with game.holding_key("Shift_L"), game.holding_key("w"), game.holding_key("a"):
            faces = []  # each second the whole clock showed since the sprint began

            def ticked():
                face = game.screenshot().mask(GOLD, CLOCK_BAND)
                if face.count(255) >= CLOCK_GOLD_LEAST and (not faces or face != faces[-1]):
                    faces.append(face)
                return len(faces) > RUN_AWAY_TICKS

            self.assertTrue(wait_until(ticked, CLOCK_SECONDS), "the match clock ticking through the sprint")

    def lock_dropped_and_taken_back(self, server, name):
        played_again_if_the_match_ended(lambda: self.lock_dropped_and_taken_back_once(server, name))

    def lock_dropped_and_taken_back_once(self, server, name):
        with self.page(sound=True, server=server) as game:
            self.deploy(game)
            self.run_away(game)
            self.held_still(game)
            self.look(game, -LOOK_PIXELS)
            # Esc: the browser drops the pointer lock by itself, and the page says how to come back. Chromium on a
            # machine four times over-committed let now and then an Esc reach the page and kept the lock: Esc
            # again, as a player would.
            held = until_seen(lambda: game.press_as_keyboard("Escape"),
                              lambda: game.wait_for(recapture_line_shown, timeout=ESC_SECONDS,
                                                    message="the line to click back in"),
                              "the line to click back in after Esc", tries=ESC_TRIES)
            dropped = time.monotonic()  # the lock was gone by then
            self.shot(game, name + "-lock-dropped")
            # The free mouse, on its way back, turns nothing.
            for x, y in ((WIDTH // 2, HEIGHT - 20), (40, HEIGHT - 20), (WIDTH // 2, HEIGHT // 2)):
                game.move_mouse(x, y)
                game.wait_frames(2)
            self.assertLess(abs(sky_seen(game.screenshot()) - sky_seen(held)), SKY_CHANGE, "the view held still")
            # A click on the close button takes the lock back: it fires no shot and, the match wanting the
            # cursor captured, does not end the game. The browser's pause runs from the drop, the moves within it.
            time.sleep(max(0.0, self.browser.relock_pause_seconds - (time.monotonic() - dropped)))
            game.start_listening()
            game.click(*close_button_point(WIDTH))
            back = game.wait_for(lambda img: not recapture_line_shown(img), timeout=CHANGE_SECONDS,
                                 message="the lock taken back by a click")
            self.assertLess(rms(game.stop_listening()), SILENCE_RMS, "no shot from the click that locks")
            if not in_match(back):
                raise MatchEnded("the match was over when the click took the lock back")
            # The captured mouse turns the view again.
            if not in_match(game.screenshot()):
                raise MatchEnded("the match was over before the view could be turned again")
            self.look(game, LOOK_PIXELS)

    def test_a_lock_the_browser_dropped_holds_the_view_and_is_taken_back_by_a_click_that_fires_no_shot_nor_quits(
            self):
        self.lock_dropped_and_taken_back(self.server, "page")

    def test_the_game_alone_keeps_the_click_that_takes_the_lock_back_from_firing_or_quitting(self):
        self.lock_dropped_and_taken_back(self.server_without_capture_handlers, "game-alone")

    def walk(self, game, key, before):
        """Holds `key` (an X key name, by its place) in a match, half a second and until the view above the
        horizon has changed from `before` as a walk changes it, for WALK_HOLD_SECONDS at most (a browser on a
        loaded machine can take a key's press and release as one frame, which is no press for the game): the
        pixels of that view it changed, and the last screenshot. Quick: the bots reach the player within
        seconds."""
        with game.holding_key(key):
            time.sleep(WALK_SECONDS)
            deadline = time.monotonic() + WALK_HOLD_SECONDS
            while True:
                after = game.screenshot()
                changed = before.changed_pixels(after, VIEW_ABOVE_HORIZON)
                if changed > WALK_CHANGE or time.monotonic() > deadline:
                    return changed, after

    def test_the_games_keys_are_read_by_their_place_on_an_american_and_a_french_keyboard(self):
        french = PageServer(DIST, edit_page=on_a_french_keyboard)
        self.addCleanup(french.stop)
        for keyboard, server in (("American", self.server), ("French", french)):
            with self.subTest(keyboard=keyboard), self.page(server=server) as game:
                match = self.deploy(game)
                self.assertLess(match.count(BLOCK_BROWN, tolerance=3), 50, "no block before a key")
                # A's place (Q on a French keyboard) steps left, with no block; W's place (Z) walks ahead (after
                # the step: a walk can end at a pillar's face, which a step along it leaves as it was); Q's place
                # (A) places the block, which the check before it would have seen.
                left, stepped = self.walk(game, "a", match)
                ahead, walked = self.walk(game, "w", stepped)
                blocks_after_left = walked.count(BLOCK_BROWN, tolerance=3)  # a slow browser shows one late
                try:
                    game.key("q")
                    game.wait_for(lambda img: img.count(BLOCK_BROWN, tolerance=3) > 20000, timeout=10,
                                  message="a cover block in front of the player")
                finally:
                    print("test_web: %s, %s keyboard: A's place changed %d pixels above the horizon, W's place "
                          "%d, with %d block pixels then; Q's place left %d block pixels"
                          % (self.browser.label, keyboard, left, ahead, blocks_after_left,
                             game.screenshot().count(BLOCK_BROWN, tolerance=3)), file=sys.stderr)
                    self.shot(game, keyboard + "-after-q")
                self.assertGreater(left, WALK_CHANGE, "a step left at A's place")
                self.assertGreater(ahead, WALK_CHANGE, "a walk ahead at W's place")
                self.assertLess(blocks_after_left, 50, "no block at A's place")

    def test_without_webgl_the_page_says_in_one_line_that_the_browser_cannot_run_it(self):
        with self.page(webgl=False) as game:
            self.assertRegex(game.title(), self.browser.window_name(WINDOW_TITLE))
            game.wait_for(lambda img: page_message(img) == (True, False, True), timeout=PAGE_SECONDS,
                          message="the page's line that the browser cannot run the game")
            self.shot(game, "without-webgl")


# One test class per browser, named after it: Chromium.test_..., Firefox.test_..., Webkit.test_...
for _browser in chosen():
    _name = _browser.name.capitalize()
    globals()[_name] = type(_name, (WebEditionChecks, unittest.TestCase), {"browser": _browser})


if __name__ == "__main__":
    unittest.main()
