"""The benchmark, run for a handful of frames so that it cannot rot: it must print every figure, never a time
that a test would judge."""

import re
import subprocess
import tempfile
import unittest

from policy import built_program
from testkit.servers import XServer

SCENE_BLOCKS = (0, 100, 1000, 10000)
NUMBER = r"[0-9]+\.[0-9]+"


def bench_binary():
    return built_program("VORN_BENCH", "the built benchmark")


class Bench(unittest.TestCase):
    def test_a_short_run_prints_every_scene_start_up_and_memory_then_the_worst_ratio_last(self):
        bench = bench_binary()
        with tempfile.TemporaryDirectory() as workdir:
            server = XServer(workdir)
            try:
                result = subprocess.run([bench, "--frames", "3", "--rounds", "1"], capture_output=True, text=True,
                                        env=server.env(), timeout=240)
            finally:
                server.stop()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        lines = result.stdout.strip().splitlines()
        for blocks in SCENE_BLOCKS:
            rows = [line for line in lines if line.startswith("match frame CPU ms, %d blocks " % blocks)]
            self.assertEqual(len(rows), 1, result.stdout)
            fields = rows[0].split()[-8:]
            self.assertTrue(all(re.fullmatch(NUMBER, f) for f in fields), rows[0])
            self.assertEqual(float(fields[-1]), 0.0, "a steady match frame must not allocate: " + rows[0])
        self.assertTrue(any(re.match(r"start-up CPU ms to first frame +%s +%s " % (NUMBER, NUMBER), line)
                            for line in lines), result.stdout)
        self.assertTrue(any(re.match(r"peak RSS MiB at first frame +%s +%s " % (NUMBER, NUMBER), line)
                            for line in lines), result.stdout)
        self.assertRegex(lines[-1], r"^worst game/floor frame-cost ratio: %s$" % NUMBER)


if __name__ == "__main__":
    unittest.main()
