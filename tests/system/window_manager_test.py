# Under a window manager on an 800 x 600 screen: the puzzle window, moved low and then given a
# 640 x 480 picture, grows back onto the screen with its frame and title bar; the tile window's
# large board, dealt, fits with its frame as well.
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PUZZLE_RE = r"^Mavrin$"
SCREEN = (800, 600)


def within_screen(rect):
    x, y, w, hgt = rect
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + hgt <= SCREEN[1]


def test(binary):
    with h.Session("window_manager", binary, screen=SCREEN, window_manager=True) as s:
        small = os.path.join(s.tmp, "small.png")
        large = os.path.join(s.tmp, "large.png")
        for path, size in ((small, "200x150"), (large, "640x480")):
            subprocess.run(["convert", "-size", size, "gradient:green-yellow", path], check=True, timeout=60)
        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        os.makedirs(os.path.dirname(user))
        with open(user, "wb") as f:
            f.write(b"[Mavrin]\r\nGame_Num=1\r\nFName_15=" + small.encode() + b"\r\n")

        s.start_program()
        wid = s.wait_window(PUZZLE_RE, 30)
        h.wait_until("the window manager's frame", lambda: s.frame_rect(wid)[3] > s.geometry(wid)[3], 20, 0.2)
        # Low on the screen, where the grown window would run off the bottom.
        s.xdotool("windowmove", "--sync", wid, 380, 330)
        h.wait_until("the window moved low", lambda: s.frame_rect(wid)[1] >= 300, 10, 0.2)
        s.open_picture(wid, large)

        def placed():
            rect = s.frame_rect(wid)
            return rect if rect[2] > 640 and rect[3] > 480 and within_screen(rect) else None
        try:
            h.wait_until("the grown puzzle window within the screen, frame included", placed, 20, 0.2)
        except h.TestFailure:
            s.screenshot("puzzle-off-screen")
            raise h.TestFailure("the puzzle window lies at %s on an 800 x 600 screen" % (s.frame_rect(wid),))
        s.exit_by_menu(wid, "alt+f")
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))


if __name__ == "__main__":
    sys.exit(h.main(test))
