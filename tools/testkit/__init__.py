"""What the tests and the tools share to run the game and look at it: one module a job.

    servers   an Xvfb server and a PulseAudio server with a null sink, each of its own (XServer, SoundServer)
    images    a screenshot as the tests read it (Image, on Pillow), and `near` for colours
    x11       the X calls: a close request, a window's class and icon, a window's pixels, the frames put on a
              window (python-xlib), and xdotool on a display
    timing    how long presses and keys are held, and the loops that wait or try again until something shows
    layout    where the game draws what is looked for, and in which colours
    game      the desktop game in a window of its own, driven and seen (GameSession)
    browsers  the browsers the web edition is tried in, and how each starts
    pageserver the web edition's page served on 127.0.0.1 (PageServer)
    page      that page driven in a browser, and what it shows (PageSession, in_match)
    wine      the Windows edition under Wine: its loader, its environment, its prefixes

Tools import it from tools/ on the path; the tests' runner (tests/e2e/run_tests.py) puts it there. What a test
does when something cannot run here (skip, or fail under CI) is the tests' own (tests/e2e/policy.py): this
package only says what is missing, by raising Unavailable.
"""


class Unavailable(Exception):
    """Something a run needs is not here (a program, a built edition): `why` says what, `remedy` what installs or
    makes it."""

    def __init__(self, why, remedy):
        super().__init__("%s: %s" % (why, remedy))
        self.why = why
        self.remedy = remedy
