"""Faults a desktop throws at a running match, one table of them: the sound server killed (and started again),
the playing sink taken away while another remains, the game stopped for five seconds, the X server killed.

Whatever happens to the sound, play goes on (the clock runs, shots kill bots and the kills pay LODS) and the
player's quit ends the game at once (a second, and the frame that sees the quit), with status 0. Without its X
server the game cannot go on: it ends as soon, with a failure status of its own and without a core dump."""

import os
import signal
import subprocess
import time
import unittest

from harness import GameSession
from spectrum import shot_fall_hz, whole_sounds
from testkit.images import Image
from testkit.layout import (DEPLOY_FILL_POINT, DEPLOY_GREEN, GOLD, IN_STUDIO_PANEL, LODS_COUNTER, ON_DEPLOY,
                            RECOIL_PIXELS, STATUS_LINE, STUDIO_PANEL, TURN_PIXELS, WHITE, WIDTH, close_button_point,
                            in_lobby)
from testkit.servers import SoundServer
from testkit.timing import HOLD_SECONDS, LOADED_HOLD_SECONDS
from testkit.x11 import window_pixels

CLOCK = (WIDTH // 2 - 70, 20, 160, 24)  # x, y, w, h of the HUD's "TIME: 14:59"
# The status line "HP: 100 | KILLS: 0 | LODS: 250" in two: up to the first bar, and the rest. While the first
# part stays, the rest changes only when a kill changes the kills and the LODS.
HP_PART = (20, 20, 87, 22)
KILLS_AND_LODS_PART = (107, 20, 250, 22)
MATCH_SECONDS = 120  # the bots strike the player down well before this
# From the player's quit to the window going away, or from the X server's death to the end of the process: a
# second, and as much again for the frame that sees it on a loaded machine, where a plain quit takes up to 1.5 s.
QUIT_SECONDS = 2.0
LARGEST_FRAME_STEP = 0.05  # seconds: the most the match clock moves on in one frame, however long it took
STOP_SECONDS = 5.0
# Seconds: a tick shows in the frame after its second ended, and the signals that stop and resume the game come
# a moment after the test reads its own clock. The most play a tick's reading may gain or lose.
MEASURING_SLACK = 0.15
MEASURING_TRIES = 3  # stops measured until one is read sharply enough to tell the two clocks apart
OTHER_SINK = "vorn_other_sink"
# Of fire heard on the other sink: eight shots 0.36 s apart, or at least one where slow frames slow the match.
LISTEN_SECONDS = 3.0
# The least processor time a game that draws frames uses for it in two seconds, on a loaded machine (measured:
# 0.44 s at load 25, nearly all of it in Mesa's rasteriser threads; the main thread alone waits for them).
DRAWING_CPU_SECONDS = 0.05


def clock_reading(game):
    """The clock's pixels, with the time the reading began and the time it returned. Only the clock's box is
    read, straight from the X server: a whole screenshot takes a second on a loaded machine, too coarse to time
    a tick."""
    began = time.monotonic()
    if not game.running():
        raise AssertionError("the game ended with status %d: %s" % (game.process.returncode, game.stderr()))
    box = Image.from_rgb(CLOCK[2], CLOCK[3], window_pixels(game.x.display, game.window, CLOCK))
    return pixels(box, (0, 0, CLOCK[2], CLOCK[3]), GOLD), began, time.monotonic()


def next_clock_tick(game, shown):
    """Watches the HUD clock until it shows something else than `shown`: what it shows then, when the last
    reading that still showed `shown` began (the tick came after it) and when the first that did not returned
    (the tick came before it)."""
    last_began = time.monotonic()
    while True:
        now, began, returned = clock_reading(game)
        if now != shown:
            return now, last_began, returned
        last_began = began


def stop_for_five_seconds(test, game):
    # The clock shows whole seconds: its tick before the stop and its next one are one second of match time
    # apart. At most one frame step of that may come from the stop: the rest must be played, where a clock
    # that took the whole stop would tick again at once. Each tick is known to lie between two readings:
    # the most the game can have played between them is the widest reading of both. A reading too coarse to
    # tell a clock that took the stop (a loaded machine) is taken again.
    for _ in range(MEASURING_TRIES):
        shown, _, _ = clock_reading(game)
        shown, _, _ = next_clock_tick(game, shown)
        shown, tick_after, _ = next_clock_tick(game, shown)
        game.process.send_signal(signal.SIGSTOP)
        stopped = time.monotonic()
        time.sleep(STOP_SECONDS)
        game.process.send_signal(signal.SIGCONT)
        resumed = time.monotonic()
        _, _, first_reading_returned = clock_reading(game)
        _, _, next_tick_before = next_clock_tick(game, shown)
        most_played = next_tick_before - tick_after - (resumed - stopped)
        # A clock that took the whole stop ticks in the first frame after it, seen by the first reading at the
        # latest: this measurement would have given it at most this much play.
        most_played_by_a_clock_that_took_the_stop = (stopped - tick_after) + (first_reading_returned - resumed)
        if most_played_by_a_clock_that_took_the_stop < 1.0 - LARGEST_FRAME_STEP - MEASURING_SLACK:
            break
    else:
        test.fail("the clock's readings were too slow, %d times, to tell a clock that took the stop from one that "
                  "did not (%.2f s of play read around the stop)"
                  % (MEASURING_TRIES, most_played_by_a_clock_that_took_the_stop))
    test.assertGreater(most_played, 1.0 - LARGEST_FRAME_STEP - MEASURING_SLACK,
                       "the clock's next second came after at most %.2f s of play" % most_played)


def remove_playing_sink(test, game):
    """Another null sink, then the playing one unloaded: the game's stream moves over, as when a headset is
    pulled; what plays is heard on the other sink from then on."""
    sound = game.sound
    subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=%s" % OTHER_SINK, "rate=44100"],
                   env=sound.env, check=True, capture_output=True)
    modules = subprocess.run(["pactl", "list", "short", "modules"], env=sound.env, check=True,
                             capture_output=True, text=True).stdout
    index = next(line.split()[0] for line in modules.splitlines() if "sink_name=%s" % sound.SINK in line)
    subprocess.run(["pactl", "unload-module", index], env=sound.env, check=True, capture_output=True)
    sound.start_recording(os.path.join(game.workdir, "heard-on-%s.raw" % OTHER_SINK), OTHER_SINK)


def kill_x_server(test, game):
    game.x.process.kill()


def kill_the_sound_server(test, game):
    """Kills the game's sound server at once, as a crash does."""
    game.sound.process.kill()
    game.sound.process.wait()


def restart_the_sound_server(test, game):
    """The sound server killed, and a new one where it was: the same socket, the same null sink. The game stays
    silent on the new server: raylib says nothing of a device it lost, so nothing reopens it."""
    kill_the_sound_server(test, game)
    game.sound = SoundServer(game.workdir)


def shots_heard(samples):
    """How many gunshots the recording holds: sounds that begin after a pause and fall in pitch."""
    return sum(shot_fall_hz(samples, start) > 100 for start in whole_sounds(samples))


def window_gone(game, timeout=30):
    """When the game's window went away (or the game ended); a game that keeps its window fails the time. The
    process may take longer to end: under the sanitizers the leak check runs at its exit."""
    deadline = time.monotonic() + timeout
    while game.running() and game.xdotool("getwindowname", game.window, check=False):
        if time.monotonic() > deadline:
            return float("inf")
        time.sleep(0.02)
    return time.monotonic()


def drawing_cpu_seconds(game):
    """The processor time used so far by the threads that draw the game's frames: its main thread and Mesa's
    software rasteriser's (llvmpipe-N), which does most of each frame's work."""
    total = 0.0
    for task in os.listdir("/proc/%d/task" % game.process.pid):
        folder = "/proc/%d/task/%s/" % (game.process.pid, task)
        with open(folder + "comm") as comm, open(folder + "stat") as stat:
            name = comm.read().strip()
            fields = stat.read().rsplit(")", 1)[1].split()  # from the state on: utime and stime 12th and 13th
        if int(task) == game.process.pid or name.startswith("llvmpipe"):
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return total


def frames_drawn(game, seconds=2.0):
    """Whether the game keeps drawing frames: its drawing threads use processor time over `seconds`, as every
    frame does, where a game that hangs waits and uses none."""
    before = drawing_cpu_seconds(game)
    time.sleep(seconds)
    return drawing_cpu_seconds(game) - before >= DRAWING_CPU_SECONDS


def where_each_thread_waits(game):
    """Each thread's name and the kernel function it waits in: what a hung game hangs on."""
    lines = []
    for task in sorted(os.listdir("/proc/%d/task" % game.process.pid), key=int):
        folder = "/proc/%d/task/%s/" % (game.process.pid, task)
        with open(folder + "comm") as comm, open(folder + "wchan") as wchan:
            lines.append("%s %s: %s" % (task, comm.read().strip(), wchan.read().strip() or "running"))
    return "\n".join(lines)


def quit_by_close_button(game):
    if not in_lobby(game.screenshot()):
        game.key("o", hold=LOADED_HOLD_SECONDS)  # the studio frees the cursor that a match captures
        game.wait_for_pixel(*IN_STUDIO_PANEL, STUDIO_PANEL, tolerance=12)
    game.move_mouse(*close_button_point(WIDTH))
    time.sleep(0.1)
    started = time.monotonic()
    # Held until the window goes away (the caller lets it go): the click counts on the press, in the first
    # frame that sees the button down, where a press shorter than a slow frame was lost now and then.
    game.xdotool("mousedown", "--window", game.window, 1)
    return started


def quit_by_close_request(game):
    started = time.monotonic()
    game.close_request()
    return started


# name, the fault, how the player quits afterwards (None: the fault ends the game by itself)
CASES = [
    ("the sound server killed, then the close button", kill_the_sound_server, quit_by_close_button),
    ("the sound server killed, then a close request", kill_the_sound_server, quit_by_close_request),
    ("the sound server killed and started again", restart_the_sound_server, quit_by_close_button),
    ("the playing sink removed while another remains", remove_playing_sink, quit_by_close_button),
    ("the game stopped for five seconds", stop_for_five_seconds, quit_by_close_request),
    ("the X server killed", kill_x_server, None),
]


def pixels(image, box, color):
    """Where `box` shows `color`: the HUD's text without the scene behind it."""
    x0, y0, w, h = box
    return frozenset((x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                     if all(abs(a - b) <= 8 for a, b in zip(image.pixel(x, y), color)))


def text(image, box):
    return pixels(image, box, WHITE)


class Faults(unittest.TestCase):
    def test_play_goes_on_through_each_fault_and_a_quit_ends_the_game_at_once(self):
        for name, fault, quit_game in CASES:
            with self.subTest(name), GameSession() as game:
                lobby = game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
                lods_in_lobby = lobby.region(LODS_COUNTER)
                game.click(*ON_DEPLOY, hold=LOADED_HOLD_SECONDS)
                match = game.wait_for(lambda image: len(text(image, STATUS_LINE)) > 100, message="the match HUD")
                game.key("2", hold=LOADED_HOLD_SECONDS)  # the Desert Eagle: 0.36 s between shots, each shot heard whole
                with game.holding_mouse():
                    time.sleep(HOLD_SECONDS)  # the sound device in use before the fault
                faulted = time.monotonic()
                fault(self, game)

                if quit_game is None:
                    status = game.wait_exit(timeout=30)
                    self.assertLess(time.monotonic() - faulted, QUIT_SECONDS, "the time to end")
                    self.assertGreater(status, 0, "a failure status of its own, not a signal: %s" % game.stderr())
                    self.assertEqual([f for f in os.listdir(game.workdir) if f.startswith("core")], [])
                    continue

                self.fight_until_a_kill_is_paid(game, match, lods_in_lobby)
                if game.sound.recording:
                    with game.holding_mouse():
                        time.sleep(LISTEN_SECONDS)
                    self.assertGreater(shots_heard(game.stop_listening()), 0, "shots heard on " + OTHER_SINK)
                # The work of drawing frames is what tells a lost click from a hung game: seen here first, while
                # the game surely runs.
                self.assertTrue(frames_drawn(game), "the work of drawing frames, seen while the game runs")
                started = quit_game(game)
                gone = window_gone(game)
                game.xdotool("mouseup", "--window", game.window, 1, check=False)
                if gone == float("inf") and game.running():
                    if frames_drawn(game):
                        self.fail("the quit was lost: the game still runs frames with its window open")
                    self.fail("the game hung on the quit; its threads wait in:\n" + where_each_thread_waits(game))
                self.assertLess(gone - started, QUIT_SECONDS, "the time to quit")
                self.assertEqual(game.wait_exit(timeout=30), 0, game.stderr())

    def fight_until_a_kill_is_paid(self, game, match, lods_in_lobby):
        """Fires, turning, until the HUD shows a kill paid (the rest of the status line changes between two
        screenshots while the hit points stay), or else until the bots strike the player down and the lobby's
        LODS counter shows the kills paid."""
        before = match
        deadline = time.monotonic() + MATCH_SECONDS
        while True:
            image = game.screenshot()
            if in_lobby(image):
                # Compared as a truth, so that a failure names what failed, not every byte of both counters.
                self.assertTrue(image.region(LODS_COUNTER) != lods_in_lobby,
                                "kills pay LODS: the lobby's counter after the match is the one before it")
                return
            if text(image, HP_PART) == text(before, HP_PART) and \
                    text(image, KILLS_AND_LODS_PART) != text(before, KILLS_AND_LODS_PART):
                return
            self.assertLess(time.monotonic(), deadline, "no kill paid and the match never ended")
            before = image
            with game.holding_mouse():
                time.sleep(HOLD_SECONDS)
            game.move_mouse_by(TURN_PIXELS, RECOIL_PIXELS)  # turn on, and pull the sights down after the kick


if __name__ == "__main__":
    unittest.main()
