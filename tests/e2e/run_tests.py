"""Runs the test modules named on the command line, found in the working folder, as CTest runs every Python test:

    cd tests/e2e && python3 run_tests.py test_lobby

unittest alone exits 0 when a test was skipped, and CTest would report a pass. Here a run in which nothing failed
but something was skipped exits with SKIPPED_STATUS, which CTest reports as a skip (policy.py says when a test is
skipped). The support package (tools/testkit) and this folder's shared test code are put on the path first."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.getcwd(), HERE, os.path.join(HERE, "..", "..", "tools")]

from policy import run  # noqa: E402

if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
