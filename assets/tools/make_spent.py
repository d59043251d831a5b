#!/usr/bin/env python3
"""Writes each piece's after-use picture (piece_<t>_spent.svg) from its fresh one in ../img."""
import os
import re

# A spent piece keeps its silhouette, so the type still reads, but turns to dull grey and
# carries a dark badge with a white cross that shows on every square colour.
RECOLOUR = {
    "#ffffff": "#b9b9bf",   # top of the body
    "#e4d8bc": "#85858d",   # bottom of the body
    "#1d1b26": "#3c3c44",   # outline and inner marks
    "#c8323c": "#5c5c64",   # the queen's jewel loses its colour
}

BADGE = """  <g stroke-linecap="round">
    <circle cx="25.6" cy="25.6" r="5" fill="#25252b" stroke="#ffffff" stroke-width="1.2"/>
    <path d="M23.5,23.5 L27.7,27.7 M27.7,23.5 L23.5,27.7" fill="none" stroke="#ffffff" stroke-width="1.7"/>
  </g>
"""


def spent(text):
    for old, new in RECOLOUR.items():
        text = re.sub(re.escape(old), new, text, flags=re.IGNORECASE)
    text = text.replace("<!-- ", "<!-- Used up. ", 1)
    return text.replace("</svg>", BADGE + "</svg>")


def main():
    img = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "img")
    for t in range(1, 8):
        with open(os.path.join(img, f"piece_{t}_fresh.svg"), encoding="ascii") as f:
            fresh = f.read()
        with open(os.path.join(img, f"piece_{t}_spent.svg"), "w", encoding="ascii") as f:
            f.write(spent(fresh))


if __name__ == "__main__":
    main()
