#!/usr/bin/env python3
"""Writes ../programfolder/theme/background.bmp, the default theme's board background (8-bit BMP, 256 x 256).

A calm dark charcoal with a soft, cloudy grain. Its colours stay far from every tile colour
(the built-in palettes, the sixteen classic colours users pick from, white and greys), so
an empty cell can never be taken for a square. The field changes by at most one shade
between neighbouring pixels, so the picture stays smooth when it is stretched over a board.
"""
import math
import os
import random
import struct

SIZE = 256
BASE = (58, 60, 64)   # charcoal, a touch of blue: as far from every tile colour as a calm colour gets
SPREAD = 7            # the lightest pixel is this many levels above the darkest
SHADES = 64           # palette entries of the ramp


def field():
    """Values 0..1 from a few soft waves and smooth noise; it wraps at the edges, so it tiles."""
    rng = random.Random(7)
    waves = []
    for _ in range(9):
        fx, fy = rng.randint(1, 4), rng.randint(1, 4)
        if rng.random() < 0.5:
            fx = -fx
        waves.append((fx, fy, rng.uniform(0, 2 * math.pi), 1.0 / math.hypot(fx, fy)))
    grid = 16
    lattice = [[rng.random() for _ in range(grid)] for _ in range(grid)]

    def noise(x, y):
        gx, gy = x * grid / SIZE, y * grid / SIZE
        x0, y0 = int(gx) % grid, int(gy) % grid
        x1, y1 = (x0 + 1) % grid, (y0 + 1) % grid
        tx, ty = gx - int(gx), gy - int(gy)
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * sx
        bottom = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * sx
        return top + (bottom - top) * sy

    values = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            v = sum(a * math.sin(2 * math.pi * (fx * x + fy * y) / SIZE + p) for fx, fy, p, a in waves)
            row.append(v * 0.12 + noise(x, y))
        values.append(row)
    low = min(min(r) for r in values)
    high = max(max(r) for r in values)
    return [[(v - low) / (high - low) for v in r] for r in values]


def palette():
    """The ramp from the base colour up by SPREAD levels, blue rising a little faster than red."""
    out = []
    for k in range(SHADES):
        t = k / (SHADES - 1)
        r = BASE[0] + SPREAD * t * 0.85
        g = BASE[1] + SPREAD * t
        b = BASE[2] + SPREAD * t * 1.15
        out.append(tuple(int(round(c)) for c in (r, g, b)))
    return out


def write_bmp(path, indices, colours):
    """An uncompressed 8-bit BMP, rows bottom-up (SIZE is a multiple of 4: no row padding)."""
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    table += b"\0" * (4 * 256 - len(table))
    pixels = b"".join(bytes(row) for row in reversed(indices))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + table + pixels)


def main():
    values = field()
    indices = [[min(SHADES - 1, int(v * SHADES)) for v in row] for row in values]
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programfolder", "theme")
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "background.bmp"), indices, palette())


if __name__ == "__main__":
    main()
