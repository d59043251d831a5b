# On a screen scaled by two (QT_SCALE_FACTOR=2) the puzzle's picture is drawn at the screen's own
# pixels: a photo with one-pixel detail shows that detail on neighbouring device pixels, where a
# picture made at the logical size would show every pixel doubled.
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PUZZLE_RE = r"^Mavrin$"


def equal_pairs(img, x0, x1, y0, y1, phase):
    """The share of the pairs of horizontally neighbouring pixels (x, x + 1), x = phase, phase + 2,
    ..., that show the same colour."""
    same = total = 0
    for y in range(y0, y1):
        for x in range(x0 + phase, x1 - 1, 2):
            total += 1
            same += img.px(x, y) == img.px(x + 1, y)
    return same / max(1, total)


def test(binary):
    with h.Session("scaled_picture", binary) as s:
        # Black and white stripes one pixel wide, larger than the board can show: each device
        # pixel of the board covers about one of them.
        stripes = os.path.join(s.tmp, "stripes.png")
        subprocess.run(["convert", "-size", "1400x1000", "pattern:vertical", stripes], check=True, timeout=60)
        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        os.makedirs(os.path.dirname(user))
        h.write_crlf(user, ["[Mavrin]", "Game_Num=1", "FName_15=" + stripes])
        s.start_program(env=dict(s.env, QT_SCALE_FACTOR="2"))
        wid = s.wait_window(PUZZLE_RE, 30)

        def detail(img):
            x, y, w, hgt = s.geometry(wid)
            if w < 400 or hgt < 300:
                return None     # the picture not shown yet
            cx, cy = x + w // 2, y + hgt // 2 + 40
            x0, x1, y0, y1 = cx - 150, cx + 150, cy - 60, cy + 60
            # Something drawn there: light and dark pixels both.
            if not (img.count(x0, y0, x1, y1, h.is_white) and img.count(x0, y0, x1, y1, h.is_black)) and \
                    img.count(x0, y0, x1, y1, lambda c: 30 < c[0] < 225) == 0:
                return None
            shares = [equal_pairs(img, x0, x1, y0, y1, phase) for phase in (0, 1)]
            # Doubled pixels make one of the two pairings (nearly) all equal.
            h.check(max(shares) < 0.8, "the picture is drawn with its pixels doubled (equal neighbours: "
                    "%.0f %% and %.0f %%)" % (shares[0] * 100, shares[1] * 100))
            return shares
        shares = s.poll_screen("scaled", detail, timeout=30, what="the striped picture in the puzzle window")
        print("equal neighbouring device pixels: %.0f %% and %.0f %%" % (shares[0] * 100, shares[1] * 100))


if __name__ == "__main__":
    sys.exit(h.main(test))
