# A piece's special ability played with the mouse: borrowing on, a right click on the queen in
# the middle of the small board, a left click on a target of another colour: the two squares
# swap colours on the screen, and the score shows the cost taken on credit.
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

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
    with h.Session("ability", binary) as s:
        rgb = h.use_test_palette(s)
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        # 環境設定(&O) → 前借り(&F): the queen's 4000 points may be borrowed.
        s.options_menu(wid, "f")
        s.click_start(wid)
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")

        target = next((t for t in queen_targets() if cells[t] != cells[QUEEN]), None)
        h.check(target is not None, "every cell the queen reaches has her colour")
        s.click(*board.centre(QUEEN), button=3)
        # The target is framed in red, the queen in blue: both show at their squares' edges.
        tx, ty = board.sample_point(target, inset=2)
        qx, qy = board.sample_point(QUEEN, inset=2)

        s.poll_screen("framed", lambda shot: shot.px(tx, ty) == (255, 0, 0) and shot.px(qx, qy) == (0, 0, 255),
                      what="a red frame at target %d and a blue one at the queen" % target)

        s.click(*board.centre(target))

        def swapped(shot):
            now = h.read_cells(shot, board)
            return (now[QUEEN] == cells[target] and now[target] == cells[QUEEN]
                    and shot.px(tx, ty) != (255, 0, 0)) and now
        now = s.poll_screen("swapped", swapped, what="the queen's and the target's colours to swap")
        others = [i for i in range(121) if i not in (QUEEN, target) and now[i] != cells[i]]
        h.check(not others, "other squares changed colour too: %s" % others[:10])

        s.exit_by_menu(wid)
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
