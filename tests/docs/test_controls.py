"""The README's "How to play" table says what packaging/controls.txt says, row for row: that file is the one
source of the controls text, from which CMake makes the manual page's and the how-to files' lists."""

import os
import re
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def controls():
    """(input, where, what) for every line of packaging/controls.txt."""
    with open(os.path.join(ROOT, "packaging", "controls.txt"), encoding="utf-8") as f:
        return [tuple(line.rstrip("\n").split(" | ")) for line in f if line.strip() and not line.startswith("#")]


def readme_table():
    """(input, where, what) for every row of the README's table under "How to play"."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        section = f.read().split("## How to play\n", 1)[1].split("\n## ", 1)[0]
    rows = [line for line in section.splitlines() if line.startswith("|")]
    cells = [tuple(cell.strip() for cell in row.strip("|").split("|")) for row in rows]
    return [row for row in cells[1:] if not re.fullmatch(r"-+", row[0])]


class ControlsText(unittest.TestCase):
    def test_every_control_has_an_input_a_place_and_an_effect(self):
        rows = controls()
        self.assertTrue(rows)
        for row in rows:
            self.assertEqual(len(row), 3, row)

    def test_the_readme_table_is_the_controls_file_row_for_row(self):
        self.assertEqual(readme_table(), controls())


if __name__ == "__main__":
    unittest.main()
