# Keyboard-only play: after a deal the arrow keys walk the cursor from the bottom-left tile to
# a group of one colour and Space removes it; the squares go from the screen. A message box
# answered on the way hands the keyboard back to the window (no window manager does it here).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

SIDE = 11


def test(binary):
    with h.Session("keyboard", binary) as s:
        rgb = h.use_test_palette(s)
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        s.menu(wid, "s")   # ｽﾀｰﾄ(&S): a deal from the keyboard as well
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")
        target = h.group_cell(cells, SIDE)
        h.check(target is not None, "no group on the dealt board")
        # GiveUp(&G) asks first; Escape answers No and the game goes on.
        before = s.visible_windows(own=True)
        s.menu(wid, "g")
        box = h.wait_until("the Give Up question", lambda: sorted(s.visible_windows(own=True) - before), 20)[0]
        s.focus(box)
        s.key("Escape")
        h.wait_until("the question to close", lambda: box not in s.visible_windows(own=True), 10, 0.05)
        # No focus given by hand from here on: the keys reach the board only if the box gave it back.
        h.wait_until("the keyboard focus back on the main window",
                     lambda: s.xdotool("getwindowfocus", check_rc=False).stdout.strip() == str(wid), 10, 0.05)
        row, col = SIDE - 1, 0
        keys = ["Right"]   # the first key shows the cursor at the bottom-left tile
        tr, tc = divmod(target, SIDE)
        keys += ["Up"] * (row - tr) + ["Right"] * (tc - col)
        s.key(*keys, "space")

        def removed(shot):
            now = h.read_cells(shot, board)
            return now[target] not in rgb or now[target] != cells[target] and now
        s.poll_screen("after", removed, what="the group under the cursor to go")
        s.exit_by_menu(wid)
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
