# The sliding puzzle: open a BMP through the window's open dialog, start a 4 x 4 game, click a piece next to the blank and see it move.
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PUZZLE_RE = r"^Mavrin$"
W, H, SIDE = 400, 320, 4
FACE = (108, 3, 142, 37)      # the face button in the tool row, client pixels
BOARD_INNER = (2, 40)         # the board's inner area: below the tool row, inside its border


def colour(p):
    """A saturated colour per cell, far from the grey of the blank's face."""
    hues = [(230, 20, 20), (20, 200, 20), (20, 20, 230), (230, 200, 0)]
    r, g, b = hues[p % 4]
    shade = 40 * (p // 4)
    return (max(0, r - shade), max(0, g - shade), max(0, b - shade))


def write_bmp(path):
    stride = (W * 3 + 3) & ~3
    rows = []
    for y in range(H - 1, -1, -1):   # bottom-up
        row = bytearray()
        for x in range(W):
            r, g, b = colour((y * SIDE // H) * SIDE + x * SIDE // W)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - W * 3))
    body = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def near(c, want, tol=24):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


def read_board(img, ox, oy):
    """The piece shown at each position (by its colour), None where the blank lies."""
    pw, ph = W // SIDE, H // SIDE
    cells = []
    for p in range(SIDE * SIDE):
        x = ox + (p % SIDE) * pw + 14
        y = oy + (p // SIDE) * ph + 12
        c = img.px(x, y)
        found = [k for k in range(SIDE * SIDE - 1) if near(c, colour(k))]
        cells.append(found[0] if len(found) == 1 else None)
    return cells


def test(binary):
    with h.Session("puzzle", binary) as s:
        picture = os.path.join(s.tmp, "photo.bmp")
        write_bmp(picture)
        os.makedirs(os.path.join(s.config_home, "Qel Tools"))
        with open(os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini"), "wb") as f:
            f.write(b"[Mavrin]\r\nGame_Num=1\r\nMod_int=4\r\n")
        s.start_program()
        wid = s.wait_window(PUZZLE_RE)
        h.check(not s.find_windows(h.TITLE_RE), "the main window is shown beside the puzzle")

        # ﾌｧｲﾙ(&F) → 開く(&O), then the file name typed into the dialog.
        s.open_picture(wid, picture)

        def board_shown():
            _, _, ww, wh = s.geometry(wid)
            return wh > H and ww >= W
        h.wait_until("the window sized to the picture", board_shown, 20, 0.3)

        def origin_and_whole(img):
            cx, cy = s.main_client_origin(img, wid)
            ox, oy = cx + BOARD_INNER[0], cy + BOARD_INNER[1]
            whole = read_board(img, ox, oy)
            h.check(whole[:15] == list(range(15)), "the whole picture is not shown in order: %s" % whole)
            return cx, cy, ox, oy
        cx, cy, ox, oy = s.poll_screen("picture", origin_and_whole)

        # The face button's left click starts a game: shuffled pieces, one blank.
        s.click(cx + (FACE[0] + FACE[2]) // 2, cy + (FACE[1] + FACE[3]) // 2)

        def shuffled(img):
            before = read_board(img, ox, oy)
            h.check(before.count(None) == 1, "not exactly one blank after the start: %s" % before)
            h.check(sorted(k for k in before if k is not None) == list(range(15)), "pieces missing: %s" % before)
            h.check(all(before[p] != p for p in range(15)), "a piece is at home after the shuffle: %s" % before)
            return before
        before = s.poll_screen("started", shuffled)
        blank = before.index(None)
        target = blank + 1 if blank % SIDE != SIDE - 1 else blank - 1
        piece = before[target]

        tx = ox + (target % SIDE) * 100 + 50
        ty = oy + (target // SIDE) * 80 + 40
        s.click(tx, ty)

        def moved(img):
            after = read_board(img, ox, oy)
            h.check(after[blank] == piece and after[target] is None,
                    "piece %d did not move from %d into the blank at %d: %s -> %s"
                    % (piece, target, blank, before, after))
            h.check([k for i, k in enumerate(after) if i not in (blank, target)] ==
                    [k for i, k in enumerate(before) if i not in (blank, target)], "other pieces moved")
            return img
        img = s.poll_screen("moved", moved)
        s.save_shot(img.marked([(tx, ty)]), "clicked-here")

        # ﾌｧｲﾙ(&F) → 終了(&X): the program ends and starts with the puzzle next time.
        s.exit_by_menu(wid, "alt+f")
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))
        with open(os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini"), encoding="utf-8") as f:
            text = f.read()
        for line in ("Game_Num=1", "VS_Value=100", "FName_15=" + picture):
            h.check(line in text, "per-user settings lack %s:\n%s" % (line, text))


if __name__ == "__main__":
    sys.exit(h.main(test))
