# A game in progress survives a kill: deal, remove a group, kill the program with SIGKILL, start
# it again and continue: the same squares and the same score are on screen. Given up, the game
# is gone: the next start offers nothing and deals at once.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

SIDE = 11


def score_pixels(s, img, wid):
    cx, cy = s.main_client_origin(img, wid)
    x0, y0, x1, y1 = h.SCORE_BOX_INNER
    return [img.px(cx + x, cy + y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]


def saved_file(s):
    return os.path.join(s.home, ".local", "share", "Qel Tools", "Mavrin", "TileGame.sav")


def answer_box(s, keys):
    """Waits for the program's message box, gives it the focus and presses keys in it."""
    box = h.wait_until("a message box", lambda: sorted(s.visible_windows(own=True) - {s.main}), 20)[0]
    s.focus(box)
    s.key(*keys)
    h.wait_until("the box to close", lambda: box not in s.visible_windows(own=True), 10, 0.05)


def test(binary):
    with h.Session("continue", binary) as s:
        rgb = h.use_test_palette(s)
        s.start_program()
        s.main = s.wait_window(h.TITLE_RE)
        s.menu(s.main, "s")
        img, board, cells = h.wait_for_board(s, s.main, rgb, "deal")
        target = h.group_cell(cells, SIDE)
        h.check(target is not None, "no group on the dealt board")
        zero = score_pixels(s, img, s.main)
        s.click(*board.centre(target), double=True)

        # The score changes with the last step of the move: the board on that shot is settled.
        def scored(shot):
            now = score_pixels(s, shot, s.main)
            return (h.read_cells(shot, board), now) if now != zero else None
        after, score = s.poll_screen("played", scored, what="the group to go and the score to change")
        h.wait_until("the game kept on disk", lambda: os.path.exists(saved_file(s)), 10)

        s.program.kill()   # SIGKILL: no shut-down runs
        s.program.wait(10)

        s.start_program()
        s.main = s.wait_window(h.TITLE_RE)
        answer_box(s, ["Return"])   # Yes, the default answer: continue

        def same_game(shot):
            try:
                return h.read_cells(shot, board) == after and score_pixels(s, shot, s.main) == score
            except h.TestFailure:
                return False
        s.poll_screen("continued", same_game, timeout=20, what="the same squares and score as before the kill")

        # GiveUp(&G), answered Yes: nothing is kept.
        s.menu(s.main, "g")
        answer_box(s, ["y"])
        h.wait_until("the kept game removed", lambda: not os.path.exists(saved_file(s)), 10)
        s.exit_by_menu(s.main)
        s.wait_exit()

        # Nothing to offer: the start deals at once.
        s.start_program()
        s.main = s.wait_window(h.TITLE_RE)
        s.menu(s.main, "s")
        h.wait_for_board(s, s.main, rgb, "fresh deal")
        h.check(len(s.visible_windows(own=True)) == 1, "a box besides the main window after a fresh start")
        s.exit_by_menu(s.main)
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
