"""A match fought to its end, heard and seen: shots with the Desert Eagle, the bots that come into the sights
hit and killed, the player struck down, the lobby's LODS counter paid for the kills. On the null sink's
recording every gunshot falls in pitch and every hit tone rises, as the two sounds are made to."""

import time
import unittest

from harness import HOLD_SECONDS, SAMPLE_RATE, GameSession
from layout import DEPLOY_FILL_POINT, DEPLOY_GREEN, ON_DEPLOY, in_lobby
from spectrum import onsets, strongest_frequency, stretch

WIDTH = 1280
LODS_COUNTER = (WIDTH - 220, 26, 130, 22)  # x, y, w, h of "LODS: 250"
RECOIL_PIXELS = 22  # the Desert Eagle's recoil, 0.055 rad, in mouse pixels at 0.0025 rad a pixel
TURN_PIXELS = 120  # 0.3 rad a shot, a little less than the aim cone is wide: the sights sweep over every bot
MATCH_SECONDS = 120  # the bots reach the player and strike it down well before this

# The shot sweeps from 410 Hz down to 80 Hz in 0.12 s; the hit from 1200 Hz up to 1600 Hz in 0.06 s.
SHOT_BAND = (60, 500, 10)  # Hz: low, high, step
HIT_BAND = (1000, 1800, 10)
SHOT_EARLY, SHOT_LATE = (0.0, 0.04), (0.07, 0.11)  # seconds after the onset: about 355 Hz, then 160 Hz
HIT_EARLY, HIT_LATE = (0.0, 0.02), (0.035, 0.055)  # about 1270 Hz, then 1500 Hz
STANDS_OUT = 30.0  # a tone's power over the median of its band; the shot's own noise stays below 10


class Fight(unittest.TestCase):
    def test_shots_fall_in_pitch_hits_rise_and_kills_pay_lods_after_the_player_falls(self):
        with GameSession() as game:
            lobby = game.wait_for_pixel(*DEPLOY_FILL_POINT, DEPLOY_GREEN)
            lods_before = lobby.region(LODS_COUNTER)
            game.click(*ON_DEPLOY)
            game.wait_for(lambda img: not in_lobby(img), message="the match")
            game.key("2")  # 0.36 s between shots: each shot and each hit sounds whole
            game.start_listening()
            deadline = time.monotonic() + MATCH_SECONDS
            while not in_lobby(game.screenshot()):
                self.assertLess(time.monotonic(), deadline, "the bots never struck the player down")
                with game.holding_mouse():
                    time.sleep(HOLD_SECONDS)
                # Turn on, and pull the sights back down after the kick.
                game.move_mouse_by(TURN_PIXELS, RECOIL_PIXELS)
            heard = game.stop_listening()
            self.assertNotEqual(game.screenshot().region(LODS_COUNTER), lods_before, "kills pay LODS")

        shots = hits = 0
        whole_sounds = [start for start in onsets(heard, threshold=1500, quiet_seconds=0.1)
                        if start + 0.15 * SAMPLE_RATE < len(heard)]
        for start in whole_sounds:
            early, _ = strongest_frequency(stretch(heard, start, *SHOT_EARLY), *SHOT_BAND)
            late, _ = strongest_frequency(stretch(heard, start, *SHOT_LATE), *SHOT_BAND)
            self.assertGreater(early - late, 100, "a gunshot at %.2f s falls in pitch" % (start / SAMPLE_RATE))
            shots += 1
            hit_early, strength = strongest_frequency(stretch(heard, start, *HIT_EARLY), *HIT_BAND)
            if strength > STANDS_OUT:
                hit_late, _ = strongest_frequency(stretch(heard, start, *HIT_LATE), *HIT_BAND)
                self.assertGreater(hit_late - hit_early, 100, "a hit at %.2f s rises in pitch" % (start / SAMPLE_RATE))
                hits += 1
        self.assertGreater(shots, 3, "gunshots heard")
        self.assertGreater(hits, 1, "hits heard")


if __name__ == "__main__":
    unittest.main()
