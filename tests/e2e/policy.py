"""What a Python test does when it cannot run here, the same for every folder of tests/:

- cannot_run(why, remedy) ends the test with a line saying what is missing and what installs or makes it. With
  CI=true that is a failure, so that a missing install step cannot hide behind a green run; elsewhere the test is
  skipped.
- A testkit.Unavailable raised while a test runs (a program the servers or the drivers need is not installed)
  ends it the same way: run_tests.py's runner turns it into cannot_run's skip or failure.
- run_tests.py exits with SKIPPED_STATUS when a test was skipped and none failed: CTest reports that as a skip
  (SKIP_RETURN_CODE in tests/CMakeLists.txt, which reads the number from this file), never as a pass."""

import os
import sys
import unittest

from testkit import Unavailable

SKIPPED_STATUS = 77


def under_ci():
    return os.environ.get("CI") == "true"


def cannot_run(why, remedy):
    """Ends a test that cannot run here: `why` says what is missing, `remedy` what installs or makes it."""
    line = "cannot run: %s: %s" % (why, remedy)
    if under_ci():
        raise AssertionError(line)
    raise unittest.SkipTest(line)


def built_program(variable, what):
    """The path the environment variable `variable` gives of a built program (`what`), through cannot_run when
    it names none: CTest sets it."""
    path = os.environ.get(variable)
    if not path or not os.path.exists(path):
        cannot_run("%s does not name %s" % (variable, what), "run the test through CTest, after scripts/setup --tests")
    return path


class PolicyResult(unittest.TextTestResult):
    """A result that ends a test which raised testkit.Unavailable as cannot_run does: skipped, or failed under
    CI=true; and keeps the cases that passed, as unittest keeps the failed and the skipped ones."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = []

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed.append(test)

    def addError(self, test, err):
        if issubclass(err[0], Unavailable):
            if not under_ci():
                self.addSkip(test, "cannot run: %s" % err[1])
                return
            self.addFailure(test, as_failure(err))
            return
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None and issubclass(err[0], Unavailable):
            if not under_ci():
                self.addSkip(subtest, "cannot run: %s" % err[1])
                return
            err = as_failure(err)
        super().addSubTest(test, subtest, err)


def as_failure(err):
    """An Unavailable error as the failure cannot_run raises under CI."""
    line = "cannot run: %s" % err[1]
    return AssertionError, AssertionError(line), err[2]


def summary(result):
    """The last lines of a run: every case that passed and every case skipped, with why, so that a module CTest
    reports as skipped for one case shows what passed beside it (`ctest -V`, or Testing/Temporary/LastTest.log
    in the build folder)."""
    lines = ["run_tests: %d passed, %d skipped, %d failed" % (len(result.passed), len(result.skipped),
                                                              len(result.failures) + len(result.errors))]
    lines += ["  passed:  %s" % test.id() for test in result.passed]
    lines += ["  skipped: %s: %s" % (test.id(), why) for test, why in result.skipped]
    return "\n".join(lines)


def run(names):
    """Runs the test modules `names`; the exit status: 0 all passed, 1 something failed, SKIPPED_STATUS none
    failed but something was skipped."""
    runner = unittest.TextTestRunner(verbosity=2, resultclass=PolicyResult)
    result = runner.run(unittest.defaultTestLoader.loadTestsFromNames(names))
    print(summary(result), file=sys.stderr)
    if not result.wasSuccessful():
        return 1
    return SKIPPED_STATUS if result.skipped else 0
