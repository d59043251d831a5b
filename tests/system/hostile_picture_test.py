# A player's picture that is no file: a FIFO remembered as the puzzle's picture, and an SVG whose
# image names a FIFO, chosen through the open dialog. Either would wait for a writer for ever if
# opened as a file; the program starts, shows the puzzle and goes on answering.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PUZZLE_RE = r"^Mavrin$"


def test(binary):
    with h.Session("hostile_picture", binary) as s:
        fifo = os.path.join(s.tmp, "picture.bmp")
        os.mkfifo(fifo)
        trap = os.path.join(s.tmp, "trap.svg")
        with open(trap, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                    'width="40" height="20"><image width="10" height="10" xlink:href="%s"/></svg>' % fifo)
        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        os.makedirs(os.path.dirname(user))
        with open(user, "wb") as f:
            f.write(b"[Mavrin]\r\nGame_Num=1\r\nFName_15=" + fifo.encode() + b"\r\n")

        # The remembered FIFO: the puzzle window comes up all the same.
        s.start_program()
        wid = s.wait_window(PUZZLE_RE, 30)

        # The SVG through the open dialog: refused, and the window still answers its menu.
        dialog = s.open_picture(wid, trap)
        h.wait_until("the open dialog to close", lambda: dialog not in s.visible_windows(), 20)
        s.exit_by_menu(wid, "alt+f")
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))
        with open(user, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        h.check("trap.svg" not in text, "the refused SVG was remembered as the puzzle's picture:\n" + text)


if __name__ == "__main__":
    sys.exit(h.main(test))
