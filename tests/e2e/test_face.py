"""The lobby operative's face: hair above a clean hairline, skin below it, at every turn of the turntable. The
hair is a sphere a little larger than the head and set higher; where the depth test cannot part the two, the
hair's colour shows through the face in streaks."""

import time
import unittest

from checks import check_face
from harness import GameSession
from testkit.layout import BACKDROP, ON_BACKDROP

TURN_SHOTS = 6  # screenshots of the turning figure
SHOT_SPACING_SECONDS = 0.9  # about a twelfth of a turn (10.5 s) apart: half a turn in all


class Face(unittest.TestCase):
    def test_the_hair_never_shows_below_the_skin_of_the_face(self):
        with GameSession(sound=False) as game:
            game.wait_for_pixel(*ON_BACKDROP, BACKDROP)
            for shot in range(TURN_SHOTS):
                check_face(self, game.screenshot(), shot)
                time.sleep(SHOT_SPACING_SECONDS)


if __name__ == "__main__":
    unittest.main()
