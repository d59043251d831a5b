# Starting the program in an empty program folder: the idle window with its top bar, and the options file written on exit.
import datetime
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402


def greeting(hour):
    if 5 <= hour <= 10:
        return "おはようございます！"
    if 11 <= hour <= 18:
        return "こんにちは！"
    return "こんばんは！"


def test(binary):
    with h.Session("startup", binary) as s:
        before = datetime.datetime.now().hour
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        after = datetime.datetime.now().hour
        title = s.window_name(wid)
        h.check(title.startswith("Mavrin V3.0 [小]"), "unexpected title %r" % title)
        allowed = {"Mavrin V3.0 [小] - %s -" % greeting(hr) for hr in (before, after)}
        h.check(title in allowed, "title %r is not one of %s" % (title, sorted(allowed)))

        def idle(img):
            cx, cy = s.main_client_origin(img, wid)
            wx, wy, ww, wh = s.geometry(wid)

            def region(box):
                x0, y0, x1, y1 = box
                return (cx + x0, cy + y0, cx + x1, cy + y1)

            # The score box: a white box round eight amber digits on dark panels; its white shows
            # at the panels' rounded corners, and nothing in it is black.
            score_in = region(h.SCORE_BOX_INNER)
            whites = img.count(*score_in, h.is_white)
            h.check(whites >= 16, "score box shows only %d white background pixels" % whites)
            blacks = img.count(*score_in, h.is_black)
            h.check(blacks == 0, "score box shows %d black pixels" % blacks)
            amber = img.count(*score_in, h.is_amber)
            h.check(amber >= 300, "score box shows only %d amber digit pixels" % amber)
            frame_white = img.count(*region(h.SCORE_BOX), h.is_white) - whites
            h.check(frame_white >= 150, "score box has no white frame (%d px)" % frame_white)

            # The start button's idle face is drawn, not a grey blank: its slate-blue disc shows.
            face = region(h.START_FACE)
            disc = img.count(*face, lambda c: c[2] - c[0] >= 40)
            h.check(disc >= 200, "start face shows only %d pixels of its blue disc" % disc)

            # The time box: black background at the corners of five amber digits, nothing white.
            ix0, iy0, _, iy1 = h.SCORE_BOX_INNER
            time_in = (cx + h.TIME_BOX_X0 + ix0, cy + iy0, wx + ww - 1 - ix0 - 1, cy + iy1)
            h.check(time_in[2] - time_in[0] >= 100, "window too narrow for the time box: %s" % (s.geometry(wid),))
            blacks = img.count(*time_in, h.is_black)
            h.check(blacks >= 10, "time box shows only %d black background pixels" % blacks)
            whites = img.count(*time_in, h.is_white)
            h.check(whites == 0, "time box shows %d white pixels" % whites)
            amber = img.count(*time_in, h.is_amber)
            h.check(amber >= 150, "time box shows only %d amber digit pixels" % amber)
            # No board yet: the window ends just below the top bar.
            h.check(wy + wh - (cy + h.SCORE_BOX[3]) <= 6, "window reaches below the top bar: %s" % ((wx, wy, ww, wh),))
            return True
        s.poll_screen("idle", idle)

        # 操作(&E) → 終了(&X)
        s.exit_by_menu(wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))

        ini = os.path.join(s.prog_dir, "QelWin32.ini")
        h.check(os.path.isfile(ini), "QelWin32.ini was not written")
        sections = h.read_ini(ini)
        h.check("Mavrin" in sections, "QelWin32.ini has no [Mavrin]: %s" % sections)
        expected = {"O_Mode": "0", "View": "False", "CPU": "False", "Snd": "True"}
        h.check(sections["Mavrin"] == expected,
                "[Mavrin] holds %s, expected %s" % (sections["Mavrin"], expected))

        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        h.check(os.path.isfile(user), "per-user settings were not written")
        with open(user, encoding="utf-8") as f:
            text = f.read()
        h.check(re.search(r"(?m)^\[Mavrin\]\s*$", text) and re.search(r"(?mi)^Game_Num=0\s*$", text),
                "per-user settings lack Game_Num=0 under [Mavrin]:\n" + text)


if __name__ == "__main__":
    sys.exit(h.main(test))
