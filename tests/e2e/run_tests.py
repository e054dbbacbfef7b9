"""Runs the test modules named on the command line, found in the working folder, as CTest runs every Python test:

    python3 tests/e2e/run_tests.py test_lobby

unittest alone exits 0 when a test was skipped, and CTest would report a pass. Here a run in which nothing failed
but something was skipped exits with SKIPPED_STATUS, which CTest reports as a skip. (With CI=true nothing is
skipped for want of a tool: harness.cannot_run fails the test instead.)"""

import os
import sys
import unittest

from harness import SKIPPED_STATUS


class CaseResult(unittest.TextTestResult):
    """Keeps the cases that passed, as unittest keeps the failed and the skipped ones."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = []

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed.append(test)


def summary(result):
    """The last lines of a run: every case that passed and every case skipped, with why, so that a module CTest
    reports as skipped for one case shows what passed beside it (`ctest -V`, or Testing/Temporary/LastTest.log
    in the build folder)."""
    lines = ["run_tests: %d passed, %d skipped, %d failed" % (len(result.passed), len(result.skipped),
                                                              len(result.failures) + len(result.errors))]
    lines += ["  passed:  %s" % test.id() for test in result.passed]
    lines += ["  skipped: %s: %s" % (test.id(), why) for test, why in result.skipped]
    return "\n".join(lines)


def main(names):
    sys.path.insert(0, os.getcwd())
    runner = unittest.TextTestRunner(verbosity=2, resultclass=CaseResult)
    result = runner.run(unittest.defaultTestLoader.loadTestsFromNames(names))
    print(summary(result), file=sys.stderr)
    if not result.wasSuccessful():
        return 1
    return SKIPPED_STATUS if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
