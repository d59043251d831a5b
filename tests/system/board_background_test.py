# With no background picture named, the squares emptied by removals show the start face stretched
# over the board: every pixel of them must stay far from every colour a tile can have.
import math
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

# The built-in palettes (0x00BBGGRR) and the sixteen classic colours (RGB) user palettes are made of.
VIVID = [0x0000FF, 0xFF0000, 0xFFFFFF, 0xC0C0C0, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF]
PALE = [0x8080FF, 0xFF8080, 0xFFFFFF, 0xC0C0C0, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF80FF]
CLASSIC = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
TILE_COLOURS = sorted({h.bgr_to_rgb(v) for v in VIVID + PALE} | set(CLASSIC))
# Nearer than this (Euclidean, RGB) a patch of background passes for a dim tile at a glance.
TILE_DISTANCE = 60
REMOVALS = 3
DEALS = 2   # the face behind the board is drawn at random from the two


def nearest_tile(c, cache):
    if c not in cache:
        cache[c] = min((math.dist(c, t), t) for t in TILE_COLOURS)
    return cache[c]


def group_of(cells, side, start):
    """The cells joined to start through neighbours of its colour (None marks an emptied cell)."""
    colour, found, todo = cells[start], {start}, [start]
    while todo:
        row, col = divmod(todo.pop(), side)
        for r, c in ((row - 1, col), (row + 1, col), (row, col - 1), (row, col + 1)):
            j = r * side + c
            if 0 <= r < side and 0 <= c < side and j not in found and cells[j] == colour:
                found.add(j)
                todo.append(j)
    return found


def after_removal(cells, side, group):
    """The board once the group is gone, the tiles above have fallen and emptied columns closed up."""
    columns = []
    for col in range(side):
        kept = [cells[r * side + col] for r in range(side)
                if cells[r * side + col] is not None and r * side + col not in group]
        if kept:
            columns.append([None] * (side - len(kept)) + kept)
    columns += [[None] * side] * (side - len(columns))
    return [columns[col][row] for row in range(side) for col in range(side)]


def pick_group(cells, side):
    """A removable group whose removal leaves no colour with a single square (that would stop the
    game as stuck and put a message over the board)."""
    seen = set()
    for i in range(side * side):
        if cells[i] is None or i in seen:
            continue
        group = group_of(cells, side, i)
        seen |= group
        left = sum(1 for c in cells if c == cells[i]) - len(group)
        if len(group) >= 2 and left != 1:
            return i, group
    return None, None


def cell_box(board, index, inset=2):
    row, col = divmod(index, board.side)
    x0 = int(math.ceil(board.left + col * board.pitch_x)) + inset
    y0 = int(math.ceil(board.top + row * board.pitch_y)) + inset
    x1 = int(board.left + (col + 1) * board.pitch_x) - 1 - inset
    y1 = int(board.top + (row + 1) * board.pitch_y) - 1 - inset
    return x0, y0, x1, y1


def play_one_deal(s, wid, rgb, deal_no):
    s.click_start(wid)
    img, board, cells = h.wait_for_board(s, wid, rgb, "deal-%d" % deal_no)
    side = board.side
    for step in range(1, REMOVALS + 1):
        clicked, group = pick_group(cells, side)
        h.check(clicked is not None, "no removable group left on the board")
        expected = after_removal(cells, side, group)
        s.click(*board.centre(clicked), double=True)

        def settled(shot):
            # Every tile where it should be, and no tile left where a square has just been emptied
            # (what shows there instead is judged below, once the board has settled).
            seen = [shot.px(*board.sample_point(i)) for i in range(side * side)]
            ok = all(seen[i] == c if c is not None else cells[i] is None or seen[i] != cells[i]
                     for i, c in enumerate(expected))
            return shot if ok else None
        img = s.poll_screen("deal-%d-removal-%d" % (deal_no, step), settled, 15,
                            what="the board after removing the group at cell %d (%d squares)" % (clicked, len(group)))
        cells = expected

    emptied = [i for i, c in enumerate(cells) if c is None]
    h.check(emptied, "no square was emptied")
    cache, worst, looked = {}, None, []
    for i in emptied:
        x0, y0, x1, y1 = cell_box(board, i)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d, tile = nearest_tile(img.px(x, y), cache)
                if worst is None or d < worst[0]:
                    worst = (d, tile, (x, y), img.px(x, y))
        looked += [(x0, y0), (x1, y1)]
    s.save_shot(img.marked(looked + [worst[2]]), "deal-%d-emptied-squares" % deal_no)
    d, tile, (x, y), px = worst
    h.check(d > TILE_DISTANCE,
            "an emptied square shows %s at %d,%d, only %.1f from the tile colour %s (%d emptied squares)"
            % (px, x, y, d, tile, len(emptied)))
    print("deal %d: %d emptied squares, every pixel at least %.1f from a tile colour" % (deal_no, len(emptied), d))


def test(binary):
    rgb = [h.bgr_to_rgb(v) for v in PALE]
    with h.Session("board_background", binary) as s:
        # A settings file with no palette (the built-in pale one is used) and no background picture.
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])
        h.write_crlf(os.path.join(s.prog_dir, "Mavrin.ini"), ["[Bmp]", "Bmp_1="])
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        for deal_no in range(1, DEALS + 1):
            if deal_no > 1:
                time.sleep(3.5)   # the start button ignores clicks for 3 s after a deal
            play_one_deal(s, wid, rgb, deal_no)
        s.exit_by_menu(wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d" % rc)


if __name__ == "__main__":
    sys.exit(h.main(test))
