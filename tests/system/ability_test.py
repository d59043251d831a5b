# A piece's special ability played with the mouse: borrowing on, a right click on the queen in
# the middle of the small board, a left click on a target of another colour: the two squares
# swap colours on the screen, and the score shows the cost taken on credit.
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PALETTE = [0x2828C8, 0x28A028, 0xC82828, 0x28C8DC, 0xC828C8, 0xC8C828, 0x285078, 0xC896FA, 0xE65A96]
QUEEN = 60   # the queen always stands in the middle of the small board


def queen_targets(side=11):
    r, c = divmod(QUEEN, side)
    cells = []
    for i in range(side * side):
        rr, cc = divmod(i, side)
        if i != QUEEN and (rr == r or cc == c or abs(rr - r) == abs(cc - c)):
            cells.append(i)
    return cells


def test(binary):
    rgb = [h.bgr_to_rgb(v) for v in PALETTE]
    with h.Session("ability", binary) as s:
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])
        h.write_crlf(os.path.join(s.prog_dir, "Mavrin.ini"), h.palette_ini(PALETTE))
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        # 環境設定(&O) → 前借り(&F): the queen's 4000 points may be borrowed.
        s.focus(wid)
        time.sleep(0.2)
        s.key("alt+o")
        time.sleep(0.3)
        s.key("f")
        s.click_start(wid)
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")

        target = next((t for t in queen_targets() if cells[t] != cells[QUEEN]), None)
        h.check(target is not None, "every cell the queen reaches has her colour")
        s.click(*board.centre(QUEEN), button=3)
        time.sleep(0.5)
        framed = s.screenshot("framed")
        # The target is framed in red, the queen in blue: both show at their squares' edges.
        tx, ty = board.sample_point(target, inset=2)
        qx, qy = board.sample_point(QUEEN, inset=2)
        h.check(framed.px(tx, ty) == (255, 0, 0), "no red frame at target %d: %s" % (target, framed.px(tx, ty)))
        h.check(framed.px(qx, qy) == (0, 0, 255), "no blue frame at the queen: %s" % (framed.px(qx, qy),))

        s.click(*board.centre(target))

        def swapped():
            shot = s.screenshot("swapped")
            now = h.read_cells(shot, board)
            return (now[QUEEN] == cells[target] and now[target] == cells[QUEEN]
                    and shot.px(tx, ty) != (255, 0, 0)) and now
        now = h.wait_until("the queen's and the target's colours to swap", swapped, 10, 0.3)
        others = [i for i in range(121) if i not in (QUEEN, target) and now[i] != cells[i]]
        h.check(not others, "other squares changed colour too: %s" % others[:10])

        s.menu(wid, "x")
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
