"""What a recording of the game's sounds holds: where each sound begins, and which pitch leads a stretch of it.

Plain Python (the Goertzel algorithm over a grid of frequencies), for recordings of a few tens of seconds."""

import math

from testkit.servers import SAMPLE_RATE


def rms(samples):
    """The root mean square of `samples`: how loud they are."""
    return (sum(s * s for s in samples) / max(1, len(samples))) ** 0.5


def power_at(samples, frequency):
    """The power of one frequency (Hz) in `samples`, by the Goertzel algorithm, under a Hann window."""
    n = len(samples)
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / SAMPLE_RATE)
    previous = before = 0.0
    for i, sample in enumerate(samples):
        window = 0.5 - 0.5 * math.cos(2.0 * math.pi * i / (n - 1))
        previous, before = sample * window + coefficient * previous - before, previous
    return previous * previous + before * before - coefficient * previous * before


def strongest_frequency(samples, low, high, step):
    """The frequency of the grid low, low + step, ... high (Hz) that carries the most power, and how far it
    stands out: its power over the median power of the grid."""
    powers = [(power_at(samples, f), f) for f in range(low, high + 1, step)]
    loudest, frequency = max(powers)
    median = sorted(p for p, _ in powers)[len(powers) // 2]
    return frequency, loudest / max(median, 1e-9)


def onsets(samples, threshold, quiet_seconds, block_seconds=0.005):
    """The sample indexes where a sound begins: a block louder than `threshold` (RMS) after at least
    `quiet_seconds` of blocks below it."""
    block = int(block_seconds * SAMPLE_RATE)
    quiet_blocks_needed = int(quiet_seconds / block_seconds)
    found = []
    quiet_blocks = 0  # a sound already under way when the recording starts has no onset in it
    for start in range(0, len(samples) - block, block):
        chunk = samples[start:start + block]
        loud = (sum(s * s for s in chunk) / block) ** 0.5 > threshold
        if loud and quiet_blocks >= quiet_blocks_needed:
            found.append(start)
        quiet_blocks = 0 if loud else quiet_blocks + 1
    return found


def stretch(samples, start, from_seconds, to_seconds):
    return samples[start + int(from_seconds * SAMPLE_RATE):start + int(to_seconds * SAMPLE_RATE)]


# The shot sweeps from 410 Hz down to 80 Hz in 0.12 s.
SHOT_BAND = (60, 500, 10)  # Hz: low, high, step
SHOT_EARLY, SHOT_LATE = (0.0, 0.04), (0.07, 0.11)  # seconds after the onset: about 355 Hz, then 160 Hz
WHOLE_SOUND_SECONDS = 0.15  # a sound that begins this close to the recording's end is not heard whole


def whole_sounds(samples):
    """The onsets of the sounds heard whole: after a pause, and with the whole sound in the recording."""
    return [start for start in onsets(samples, threshold=1500, quiet_seconds=0.1)
            if start + WHOLE_SOUND_SECONDS * SAMPLE_RATE < len(samples)]


def shot_fall_hz(samples, start):
    """How far the gunshot's pitch falls from its start to its tail (Hz), for a sound beginning at `start`."""
    early, _ = strongest_frequency(stretch(samples, start, *SHOT_EARLY), *SHOT_BAND)
    late, _ = strongest_frequency(stretch(samples, start, *SHOT_LATE), *SHOT_BAND)
    return early - late
