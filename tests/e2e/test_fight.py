"""A match fought to its end, heard and seen: shots with the Desert Eagle, the bots that come into the sights
hit and killed, the player struck down, the lobby's LODS counter paid for the kills. On the null sink's
recording every gunshot falls in pitch and every hit tone rises, as the two sounds are made to."""

import time
import unittest

from harness import GameSession
from spectrum import shot_fall_hz, strongest_frequency, stretch, whole_sounds
from testkit.layout import (DEPLOY_FILL_POINT, DEPLOY_GREEN, LODS_COUNTER, ON_DEPLOY, RECOIL_PIXELS, TURN_PIXELS,
                            in_lobby)
from testkit.servers import SAMPLE_RATE
from testkit.timing import HOLD_SECONDS

MATCH_SECONDS = 120  # the bots reach the player and strike it down well before this

# The hit sweeps from 1200 Hz up to 1600 Hz in 0.06 s.
HIT_BAND = (1000, 1800, 10)
HIT_EARLY, HIT_LATE = (0.0, 0.02), (0.035, 0.055)  # about 1270 Hz, then 1500 Hz
STANDS_OUT = 30.0  # a tone's power over the median of its band; the shot's own noise stays below 10


# A recording in which a sound does not check out is made again once, in a fresh fight. Under load the sound now
# and then reaches the recording with a gap of a tenth of a second in it, and the rest of the sound then counts as
# a sound of its own, which starts in the middle of its sweep: seen here as "a hit rises by -10 Hz" and "a gunshot
# falls by -100 Hz", once each in runs at load averages of 8 to 10, never in the fight played next. A game whose
# sounds are wrong fails both fights.
FIGHTS = 2


class Fight(unittest.TestCase):
    def fight(self):
        """One match fought until the bots strike the player down; returns what was heard."""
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
        return heard

    def sounds_wrong(self, heard):
        """What does not check out in a recording: a gunshot that does not fall in pitch, a hit that does not
        rise, too few of either; empty when every sound heard whole is as made."""
        wrong = []
        shots = hits = 0
        for start in whole_sounds(heard):
            at = start / SAMPLE_RATE
            fall = shot_fall_hz(heard, start)
            if fall <= 100:
                wrong.append("a gunshot at %.2f s falls in pitch by %d Hz, not more than 100" % (at, fall))
            shots += 1
            hit_early, strength = strongest_frequency(stretch(heard, start, *HIT_EARLY), *HIT_BAND)
            if strength > STANDS_OUT:
                hit_late, _ = strongest_frequency(stretch(heard, start, *HIT_LATE), *HIT_BAND)
                if hit_late - hit_early <= 100:
                    wrong.append("a hit at %.2f s rises in pitch by %d Hz, not more than 100"
                                 % (at, hit_late - hit_early))
                hits += 1
        if shots <= 3:
            wrong.append("%d gunshots heard, not more than 3" % shots)
        if hits <= 1:
            wrong.append("%d hits heard, not more than 1" % hits)
        return wrong

    def test_shots_fall_in_pitch_hits_rise_and_kills_pay_lods_after_the_player_falls(self):
        for fight in range(1, FIGHTS + 1):
            wrong = self.sounds_wrong(self.fight())
            if not wrong:
                return
            print("test_fight: fight %d: %s" % (fight, "; ".join(wrong)))
        self.fail("in %d fights the sounds did not check out: %s" % (FIGHTS, "; ".join(wrong)))


if __name__ == "__main__":
    unittest.main()
