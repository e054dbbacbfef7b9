"""Runs the test modules named on the command line, found in the working folder, as CTest runs every Python test:

    python3 tests/e2e/run_tests.py test_lobby

unittest alone exits 0 when a test was skipped, and CTest would report a pass. Here a run in which nothing failed
but something was skipped exits with SKIPPED_STATUS, which CTest reports as a skip. (With CI=true nothing is
skipped for want of a tool: harness.cannot_run fails the test instead.)"""

import os
import sys
import unittest

from harness import SKIPPED_STATUS


def main(names):
    sys.path.insert(0, os.getcwd())
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromNames(names))
    if not result.wasSuccessful():
        return 1
    return SKIPPED_STATUS if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
