# A deal on the small board read back from the screen: only the configured colours, each nine cells in a row a full set.
import collections
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402



def test(binary):
    with h.Session("deal_colours", binary) as s:
        rgb = h.use_test_palette(s)
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        s.click_start(wid)
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")
        s.save_shot(img.marked([board.sample_point(i) for i in range(121)]), "samples")

        h.check(abs(board.pitch_x - board.pitch_y) <= 1.0,
                "squares are not square: %.2f x %.2f px" % (board.pitch_x, board.pitch_y))
        h.check(board.pitch_x >= 20, "squares too small to read: %.2f px" % board.pitch_x)
        wx, wy, ww, wh = s.geometry(wid)
        h.check(wy == 0, "the dealt window is not at the top of the screen: y = %d" % wy)
        h.check(board.left >= wx and board.left + 11 * board.pitch_x <= wx + ww + 1,
                "the board does not lie within the window")

        index = [rgb.index(c) for c in cells]
        grid = "\n".join(" ".join(str(index[r * 11 + c] + 1) for c in range(11)) for r in range(11))
        for start in range(0, 121, 9):
            run = index[start:start + 9]
            h.check(len(set(run)) == len(run),
                    "cells %d..%d repeat a colour (%s); board by colour number:\n%s"
                    % (start, start + len(run) - 1, run, grid))
        counts = collections.Counter(index)
        h.check(sorted(counts.values()) == [13] * 5 + [14] * 4,
                "colour counts %s, expected five colours 13 times and four 14 times; board:\n%s"
                % (dict(counts), grid))

        s.exit_by_menu(wid)
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
