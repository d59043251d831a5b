#!/usr/bin/env python3
"""Writes the seven-segment digit pictures (digit_0 ... digit_9, digit_minus) into ../img."""
import math
import os

# Each digit sits on its own dark panel, so it reads in the white score box and in the
# black time box alike; the lit segments glow amber, the unlit ones stay faintly visible.
W, H = 24, 32
THICK = 3.2          # segment thickness
GAP = 0.55           # gap between neighbouring segments
LEFT, RIGHT = 7.0, 17.0     # centre lines of the vertical segments
TOP, MID, BOTTOM = 5.6, 16.0, 26.4  # centre lines of the horizontal segments
SLANT = math.tan(math.radians(6))   # a slight italic lean, as on a real display

LIT = "#ffb52e"
LIT_CORE = "#fff0b8"
GLOW = "#ff8a00"
UNLIT = "#3a2c18"

# Segments a..g as on every seven-segment display.
DIGITS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    "minus": "g",
}


def lean(x, y):
    return x - SLANT * (y - H / 2), y


def horizontal(x1, x2, y):
    h = THICK / 2
    pts = [(x1, y), (x1 + h, y - h), (x2 - h, y - h), (x2, y), (x2 - h, y + h), (x1 + h, y + h)]
    return [lean(*p) for p in pts]


def vertical(x, y1, y2):
    h = THICK / 2
    pts = [(x, y1), (x + h, y1 + h), (x + h, y2 - h), (x, y2), (x - h, y2 - h), (x - h, y1 + h)]
    return [lean(*p) for p in pts]


SEGMENTS = {
    "a": horizontal(LEFT + GAP, RIGHT - GAP, TOP),
    "g": horizontal(LEFT + GAP, RIGHT - GAP, MID),
    "d": horizontal(LEFT + GAP, RIGHT - GAP, BOTTOM),
    "f": vertical(LEFT, TOP + GAP, MID - GAP),
    "b": vertical(RIGHT, TOP + GAP, MID - GAP),
    "e": vertical(LEFT, MID + GAP, BOTTOM - GAP),
    "c": vertical(RIGHT, MID + GAP, BOTTOM - GAP),
}


def points(pts):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in pts)


def picture(key, lit):
    shown = "the minus sign" if key == "minus" else f"the digit {key}"
    out = [
        f'<!-- Score and time display: {shown} on its own dark panel, lit segments amber. -->',
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
        '  <defs>',
        '    <linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">',
        '      <stop offset="0" stop-color="#2e2a26"/>',
        '      <stop offset="1" stop-color="#100e0c"/>',
        '    </linearGradient>',
        '  </defs>',
        '  <rect x="0.6" y="0.6" width="22.8" height="30.8" rx="3.2" ry="3.2" fill="url(#panel)" '
        'stroke="#8a7c6a" stroke-width="1.2"/>',
    ]
    for name in "abcdefg":
        if name not in lit:
            out.append(f'  <polygon points="{points(SEGMENTS[name])}" fill="{UNLIT}"/>')
    for name in "abcdefg":
        if name in lit:
            p = points(SEGMENTS[name])
            out.append(f'  <polygon points="{p}" fill="{LIT}" stroke="{GLOW}" stroke-width="0.9" '
                       'stroke-opacity="0.45" stroke-linejoin="round"/>')
    # A pale core along each lit segment makes it look lit rather than painted.
    for name in "abcdefg":
        if name in lit:
            pts = SEGMENTS[name]
            a, b = pts[0], pts[3]
            dx, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dy)
            inset = THICK * 0.75 / length
            x1, y1 = a[0] + dx * inset, a[1] + dy * inset
            x2, y2 = b[0] - dx * inset, b[1] - dy * inset
            out.append(f'  <line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                       f'stroke="{LIT_CORE}" stroke-width="1" stroke-linecap="round" stroke-opacity="0.8"/>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "img")
    for key, lit in DIGITS.items():
        with open(os.path.join(target, f"digit_{key}.svg"), "w", encoding="ascii") as f:
            f.write(picture(key, lit))


if __name__ == "__main__":
    main()
