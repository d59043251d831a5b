#!/usr/bin/env python3
"""Writes the default theme's sounds into ../programfolder/theme/ (16-bit PCM mono, 22050 Hz).

Soft marimba and bell tones for the colour-tile game's events and the puzzle's start,
milestones and finish; a breath of filtered noise for the falling tiles. Every sound
starts and ends at silence with a short fade, so nothing clicks, and keeps a little silence
at its end. The output is the same
on every run (fixed noise seed), so the committed files only change with this script.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ATTACK = 0.004   # seconds: fast enough to sound struck, slow enough not to click
FADE_OUT = 0.04  # seconds of linear fade at the end of the sound
# Seconds of silence after the fade. A player may close its audio stream once the last sample is
# handed over, while the server still holds the last ~150 ms: that then cuts silence, not sound.
TAIL = 0.18

# A pentatonic scale, one note per piece type: no two picks clash when heard in a row.
PIECE_NOTES = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]

NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note):
    """Frequency of a note name such as "C5", "F#4" or "Bb3" (A4 = 440 Hz)."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_INDEX[name[0]] + (1 if name.endswith("#") else -1 if name.endswith("b") else 0)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


# Partials (frequency ratio, loudness, decay scale): a marimba bar's strong fundamental and
# its bright fourth partial that dies fast; a small bell's octave and twelfth.
MARIMBA = [(1.0, 1.0, 1.0), (3.93, 0.22, 0.25), (9.2, 0.05, 0.1)]
BELL = [(1.0, 1.0, 1.0), (2.0, 0.30, 0.6), (3.0, 0.12, 0.4), (4.2, 0.05, 0.3)]


def blank(seconds):
    return [0.0] * int(round(RATE * seconds))


def strike(buf, start, freq, decay, loud=1.0, timbre=MARIMBA):
    """Adds one struck note at start seconds: exponential decay per partial, soft attack."""
    first = int(round(start * RATE))
    for i in range(first, len(buf)):
        u = (i - first) / RATE
        env = min(1.0, u / ATTACK)
        value = 0.0
        for ratio, amp, scale in timbre:
            f = freq * ratio
            if f >= RATE / 2:
                continue
            value += amp * math.exp(-u / (decay * scale)) * math.sin(2 * math.pi * f * u)
        buf[i] += loud * env * value


def whoosh(buf, start, length, seed, low_hz, high_hz, loud=1.0):
    """Adds filtered noise whose pass band slides from high_hz down to low_hz, swelling and fading."""
    rng = random.Random(seed)
    first = int(round(start * RATE))
    count = min(int(round(length * RATE)), len(buf) - first)
    lp1 = lp2 = hp = prev = 0.0
    for k in range(count):
        x = k / count
        cutoff = high_hz * (low_hz / high_hz) ** x
        a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
        noise = rng.uniform(-1.0, 1.0)
        # Two one-pole low passes give a soft slope; a gentle high pass removes the rumble.
        lp1 += a * (noise - lp1)
        lp2 += a * (lp1 - lp2)
        hp = 0.97 * (hp + lp2 - prev)
        prev = lp2
        env = math.sin(math.pi * min(1.0, x / 0.35) / 2) ** 2 * (1.0 - x) ** 1.5
        buf[first + k] += loud * env * hp


def finish(buf, peak):
    """Scales to the given peak (0..1 of full scale), fades the end to exactly zero, adds the silent tail."""
    top = max(abs(v) for v in buf) or 1.0
    out = [v * peak / top for v in buf]
    fade = int(FADE_OUT * RATE)
    for k in range(fade):
        out[len(out) - 1 - k] *= k / fade
    out[0] = 0.0
    return out + blank(TAIL)


# ---------------------------------------------------------------- the sounds

def pick(t):
    """A piece of type t is picked: one soft marimba note of its own pitch."""
    buf = blank(0.32)
    strike(buf, 0.0, hz(PIECE_NOTES[t - 1]), 0.11)
    return finish(buf, 0.45)


def swap(t):
    """The ability of type t is carried out: its note, then a fourth above, like two squares trading places."""
    buf = blank(0.48)
    f = hz(PIECE_NOTES[t - 1])
    strike(buf, 0.0, f, 0.10, 0.9)
    strike(buf, 0.09, f * 4 / 3, 0.16, 1.0, BELL)
    return finish(buf, 0.45)


def remove():
    """A group is removed: a rolled major chord on the marimba."""
    buf = blank(0.55)
    for k, note in enumerate(("C4", "E4", "G4", "C5")):
        strike(buf, 0.018 * k, hz(note), 0.16, 0.8)
    return finish(buf, 0.5)


def fall():
    """The tiles of a column fall: a short breath of noise sliding down."""
    buf = blank(0.34)
    whoosh(buf, 0.0, 0.34, seed=4, low_hz=500, high_hz=3200)
    return finish(buf, 0.32)


def close_up():
    """A column steps left: a muted low knock."""
    buf = blank(0.18)
    strike(buf, 0.0, hz("G3"), 0.045, 1.0, [(1.0, 1.0, 1.0), (2.76, 0.3, 0.3)])
    return finish(buf, 0.4)


def stuck():
    """No move is left: two soft notes falling a minor third, a little sigh."""
    buf = blank(0.75)
    strike(buf, 0.0, hz("E5"), 0.18, 0.9, BELL)
    strike(buf, 0.2, hz("C#5"), 0.26, 0.9, BELL)
    return finish(buf, 0.4)


def fanfare(notes, chord, step, peak):
    """A rising arpeggio on bells that settles on a ringing chord."""
    buf = blank(1.75)
    for k, note in enumerate(notes):
        strike(buf, step * k, hz(note), 0.22, 0.8, BELL)
    at = step * len(notes)
    for k, note in enumerate(chord):
        strike(buf, at + 0.012 * k, hz(note), 0.45, 0.7, BELL)
        strike(buf, at + 0.012 * k, hz(note) / 2, 0.30, 0.35, MARIMBA)
    return finish(buf, peak)


def cleared():
    """The board is cleared: C major up to the octave and a full chord."""
    return fanfare(["C5", "E5", "G5", "C6", "E6"], ["C5", "E5", "G5", "C6"], 0.11, 0.55)


def puzzle_start():
    """The puzzle starts: two bells, a fifth apart, upwards."""
    buf = blank(0.6)
    strike(buf, 0.0, hz("G4"), 0.18, 0.9, BELL)
    strike(buf, 0.12, hz("D5"), 0.26, 1.0, BELL)
    return finish(buf, 0.45)


def puzzle_four_home():
    """Four pieces are home: one light bell."""
    buf = blank(0.5)
    strike(buf, 0.0, hz("A5"), 0.2, 1.0, BELL)
    return finish(buf, 0.4)


def puzzle_three_left():
    """Three pieces are still out of place: two quick bells, almost there."""
    buf = blank(0.55)
    strike(buf, 0.0, hz("B5"), 0.12, 0.9, BELL)
    strike(buf, 0.11, hz("D6"), 0.2, 1.0, BELL)
    return finish(buf, 0.4)


def puzzle_complete():
    """The picture is whole: G major up two octaves and a chord."""
    return fanfare(["G4", "B4", "D5", "G5", "B5", "D6"], ["G4", "B4", "D5", "G5"], 0.09, 0.55)


def sounds():
    """File name and samples of every sound of the theme."""
    out = []
    for t in range(1, 8):
        out.append(("pick_%d.wav" % t, pick(t)))
    for t in range(1, 8):
        out.append(("swap_%d.wav" % t, swap(t)))
    out += [
        ("remove.wav", remove()),
        ("fall.wav", fall()),
        ("closeup.wav", close_up()),
        ("clear.wav", cleared()),
        ("stuck.wav", stuck()),
        ("puzzle_start.wav", puzzle_start()),
        ("puzzle_four_home.wav", puzzle_four_home()),
        ("puzzle_three_left.wav", puzzle_three_left()),
        ("puzzle_complete.wav", puzzle_complete()),
    ]
    return out


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programfolder", "theme")
    os.makedirs(folder, exist_ok=True)
    for name, samples in sounds():
        write_wav(os.path.join(folder, name), samples)


if __name__ == "__main__":
    main()
