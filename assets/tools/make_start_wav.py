#!/usr/bin/env python3
"""Writes ../snd/start.wav, the chime played when the program starts (16-bit PCM mono, 22050 Hz)."""
import math
import os
import struct
import wave

RATE = 22050
LENGTH = 0.9  # seconds
PEAK = 0.6    # leaves headroom so the chime never sounds harsh

# A rising G major arpeggio on soft bells; the last note rings longest.
NOTES = [  # (start in s, frequency in Hz, decay time constant in s, loudness)
    (0.00, 783.99, 0.20, 0.8),
    (0.08, 1046.50, 0.20, 0.8),
    (0.16, 1318.51, 0.22, 0.8),
    (0.24, 1567.98, 0.32, 1.0),
]
# Partials of a small bell: the octave and the twelfth fade faster than the fundamental.
PARTIALS = [(1.0, 1.0, 1.0), (2.0, 0.28, 0.6), (3.0, 0.10, 0.4), (4.2, 0.04, 0.3)]
ATTACK = 0.004
FADE_OUT = 0.06


def sample(t):
    value = 0.0
    for start, freq, decay, loud in NOTES:
        u = t - start
        if u < 0:
            continue
        attack = min(1.0, u / ATTACK)
        for ratio, amp, decay_scale in PARTIALS:
            value += loud * amp * attack * math.exp(-u / (decay * decay_scale)) \
                * math.sin(2 * math.pi * freq * ratio * u)
    return value


def main():
    count = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(count)]
    for i in range(count):
        left = (count - 1 - i) / RATE
        if left < FADE_OUT:
            raw[i] *= left / FADE_OUT
    scale = PEAK * 32767 / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in raw)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "snd", "start.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
