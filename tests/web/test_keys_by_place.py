"""The page's keys by place (web/index.html, its "keys-by-place" script): before the game's GLFW reads a key's
key code, the letters and digits carry the code of their place on the keyboard, whatever their label. The
script runs in node against key events built as a browser builds them (keyCode and which read-only on the
event's prototype), for keyboards of several layouts: one table of cases, each sent down and up."""

import json
import os
import re
import shutil
import subprocess
import unittest

from policy import cannot_run

HERE = os.path.dirname(os.path.abspath(__file__))

PAGE = os.path.join(HERE, "..", "..", "web", "index.html")

# (what a keyboard sends: its place `code`, its label `key`, the browser's keyCode; the key code the game reads)
CASES = [
    # A French (AZERTY) keyboard: the keys at W A S D's places are labelled Z Q S D, the key at Q's place A.
    (("KeyW", "z", 90), 87),
    (("KeyA", "q", 81), 65),
    (("KeyS", "s", 83), 83),
    (("KeyD", "d", 68), 68),
    (("KeyQ", "a", 65), 81),
    (("KeyZ", "w", 87), 90),
    (("KeyF", "F", 70), 70),
    (("Digit1", "&", 49), 49),
    (("Digit3", '"', 222), 51),
    # An American keyboard: every key as it comes.
    (("KeyW", "w", 87), 87),
    (("KeyQ", "q", 81), 81),
    (("KeyO", "o", 79), 79),
    (("Digit2", "2", 50), 50),
    # A German (QWERTZ) keyboard: Y and Z change places.
    (("KeyY", "z", 90), 89),
    # Keys that are no letter's or digit's place keep the key code they come with.
    (("Semicolon", "m", 77), 77),
    (("Space", " ", 32), 32),
    (("ShiftLeft", "Shift", 16), 16),
    (("Escape", "Escape", 27), 27),
    (("F5", "F5", 116), 116),
    # An event without a place (a keyboard on screen) keeps its label.
    (("", "a", 65), 65),
]

RUN = r"""
const source = process.argv[1];
const cases = JSON.parse(process.argv[2]);
const listeners = [];
global.window = { addEventListener: function (type, listener, capture) { listeners.push([type, listener, capture]); } };
class KeyboardEvent {
  constructor(type, code, key, keyCode) {
    this._type = type; this._code = code; this._key = key; this._keyCode = keyCode;
  }
  get type() { return this._type; }
  get code() { return this._code; }
  get key() { return this._key; }
  get keyCode() { return this._keyCode; }
  get which() { return this._keyCode; }
}
eval(source);
const seen = cases.map(function (sent) {
  return ["keydown", "keyup"].map(function (type) {
    const event = new KeyboardEvent(type, sent[0], sent[1], sent[2]);
    listeners.forEach(function (entry) { if (entry[0] === type) entry[1](event); });
    return [event.keyCode, event.which];
  });
});
const registered = listeners.map(function (entry) { return [entry[0], entry[2]]; });
console.log(JSON.stringify({ listeners: registered, seen: seen }));
"""


def page_script():
    with open(PAGE, encoding="utf-8") as f:
        found = re.search(r'<script id="keys-by-place">(.*?)</script>', f.read(), re.S)
    if not found:
        raise AssertionError("the page has no keys-by-place script")
    return found.group(1)


class KeysByPlace(unittest.TestCase):
    def test_every_key_reaches_the_game_with_the_key_code_of_its_place_down_and_up(self):
        node = shutil.which("node") or shutil.which("nodejs")
        if not node:
            cannot_run("no node", "scripts/build-web installs nodejs")
        out = subprocess.run([node, "-e", RUN, page_script(), json.dumps([sent for sent, _ in CASES])],
                             capture_output=True, text=True, check=True, timeout=60).stdout
        result = json.loads(out)
        # Capturing listeners on the window, added before the game's: they run first.
        self.assertEqual(sorted(map(tuple, result["listeners"])), [("keydown", True), ("keyup", True)])
        for (sent, expected), seen in zip(CASES, result["seen"]):
            with self.subTest(sent=sent):
                self.assertEqual(seen, [[expected, expected], [expected, expected]])


if __name__ == "__main__":
    unittest.main()
