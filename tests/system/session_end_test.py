# The end of a desktop session: SIGTERM in the middle of a game, in either window, ends the program
# as a close of that window does (options, per-user keys and the game in progress stored, status
# 0); a SIGTERM that comes while the continue question is open leaves the kept game as it was.
import os
import signal
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import puzzle_test as p  # noqa: E402


def data_file(s, name):
    return os.path.join(s.home, ".local", "share", "Qel Tools", "Mavrin", name)


def user_ini(s):
    return os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def terminate(s):
    """SIGTERM, as a session's end sends it; the program must end by itself, with status 0."""
    s.program.send_signal(signal.SIGTERM)
    rc = s.wait_exit(30)
    h.check(rc == 0, "the program ended with status %s after SIGTERM:\n%s" % (rc, s.log_text("mavrin")))


def tile_game(s):
    shared = os.path.join(s.prog_dir, "QelWin32.ini")
    rgb = h.use_test_palette(s)
    # Values the program writes back in another form: an exit that stores them shows.
    h.write_crlf(shared, ["[Mavrin]", "Config=Mavrin.ini", "View=0", "Snd=1"])
    s.start_program()
    main = s.wait_window(h.TITLE_RE)
    s.menu(main, "s")
    h.wait_for_board(s, main, rgb, "dealt")
    saved = data_file(s, "TileGame.sav")
    h.wait_until("the game kept on disk", lambda: os.path.exists(saved), 10)
    terminate(s)

    options = h.read_ini(shared).get("Mavrin", {})
    h.check(options.get("View") == "False" and options.get("Snd") == "True" and options.get("O_Mode") == "0",
            "the options were not stored at the session's end: %s" % options)
    keys = h.read_ini(user_ini(s)).get("Mavrin", {})
    h.check(keys.get("Game_Num") == "0" and keys.get("Preview") == "True",
            "the per-user keys were not stored at the session's end: %s" % keys)
    h.check(os.path.exists(saved), "the game in progress was not kept at the session's end")

    # The next start asks whether to go on; the session ends before the answer: nothing is lost.
    kept = read(saved)
    s.start_program()
    main = s.wait_window(h.TITLE_RE)
    h.wait_until("the continue question", lambda: s.visible_windows(own=True) - {main}, 20)
    terminate(s)
    h.check(os.path.exists(saved) and read(saved) == kept,
            "the kept game changed when the session ended under the continue question")


def puzzle_game(s):
    picture = os.path.join(s.tmp, "photo.bmp")
    p.write_bmp(picture)
    os.makedirs(os.path.dirname(user_ini(s)), exist_ok=True)
    h.write_crlf(user_ini(s), ["[Mavrin]", "Game_Num=1", "Mod_int=4", "FName_15=" + picture])
    s.start_program()
    wid = s.wait_window(p.PUZZLE_RE)

    def whole(img):
        cx, cy = s.main_client_origin(img, wid)
        shown = p.read_board(img, cx + p.BOARD_INNER[0], cy + p.BOARD_INNER[1])
        return (cx, cy) if shown[:15] == list(range(15)) else None
    cx, cy = s.poll_screen("picture", whole, timeout=20, what="the remembered picture, whole")
    s.click(cx + (p.FACE[0] + p.FACE[2]) // 2, cy + (p.FACE[1] + p.FACE[3]) // 2)

    def started(img):
        return p.read_board(img, cx + p.BOARD_INNER[0], cy + p.BOARD_INNER[1]).count(None) == 1
    s.poll_screen("started", started, timeout=20, what="the shuffled puzzle")
    terminate(s)

    keys = h.read_ini(user_ini(s)).get("Mavrin", {})
    h.check(keys.get("Game_Num") == "1" and keys.get("VS_Value"),
            "the puzzle's keys were not stored at the session's end: %s" % keys)
    h.check(os.path.exists(data_file(s, "Puzzle.sav")), "the puzzle in progress was not kept at the session's end")


def test(binary):
    with h.Session("session_end", binary) as s:
        tile_game(s)
        puzzle_game(s)


if __name__ == "__main__":
    sys.exit(h.main(test))
