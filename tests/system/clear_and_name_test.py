# Clearing the board with one double-click, entering a name in the High Score window, and finding it stored and shown again.
import os
import re
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

ONE_COLOUR = 0xD3E517  # a teal no picture of the program holds
NAME = "Tester"
DIALOG = "^High Score$"
# Every square goes in one removal: 121 tiles and 11 emptied columns saturate the score.
CLEARED_SCORE = 2147483647


def is_notice_blue(c):
    return c == (0, 0, 255)


def dialog_image(s, img, dlg):
    x, y, w, hgt = s.geometry(dlg)
    return (x, y, w, hgt), [img.rgb[((y + r) * img.width + x) * 3:((y + r) * img.width + x + w) * 3]
                            for r in range(hgt)]


def test(binary):
    rgb = [h.bgr_to_rgb(ONE_COLOUR)]
    with h.Session("clear_and_name", binary) as s:
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])
        h.write_crlf(os.path.join(s.prog_dir, "Mavrin.ini"), h.palette_ini([ONE_COLOUR] * 9))
        dat = os.path.join(s.prog_dir, "Mavrin.dat")

        s.start_program()
        main_wid = s.wait_window(h.TITLE_RE)
        s.click_start(main_wid)
        dealt_at = time.monotonic()
        img, board, cells = h.wait_for_board(s, main_wid, rgb, "deal")
        revealed_at = time.monotonic()

        s.click(*board.centre(60), double=True)
        dlg = s.wait_window(DIALOG, 20)
        cleared_at = time.monotonic()

        def entry_form(img):
            (dx, dy, dw, dh), _ = dialog_image(s, img, dlg)
            blue = img.count(dx, dy, dx + dw - 1, dy + dh - 1, is_notice_blue)
            h.check(blue >= 500, "the entry form shows no blue rank notice (%d blue pixels)" % blue)
            lettering = img.count(dx, dy, dx + dw - 1, dy + dh - 1, lambda c: c == rgb[0])
            h.check(lettering >= 50, "the rank notice is not written in the palette's colour 2 (%d px)" % lettering)
            return img
        img = s.poll_screen("entry-form", entry_form)
        dx, dy, dw, dh = s.geometry(dlg)
        h.check(not os.path.exists(dat), "Mavrin.dat was written before a name was given")

        # Modal: the start button of the main window is dead while the form is up.
        # (It ignores clicks for 3 s after a deal anyway, so wait that out first.)
        time.sleep(max(0.0, revealed_at + 3.5 - time.monotonic()))
        mx, my, mw, mh = s.geometry(main_wid)
        cx, cy = s.main_client_origin(img, main_wid)
        s.click(cx + (h.START_FACE[0] + h.START_FACE[2]) // 2, cy + (h.START_FACE[1] + h.START_FACE[3]) // 2)
        above_dialog = dy - 1 if dy > cy + 100 else my + mh - 1

        def dealt(img):
            squares = img.count(mx, cy + 40, mx + mw - 1, above_dialog, lambda c: c == rgb[0])
            if squares >= 1000:
                return ("the start button dealt a new board while the High Score window was open "
                        "(%d square pixels)" % squares)
            if not s.find_windows(DIALOG):
                return "the High Score window went away on a click in the main window"
            return None
        # A deal shows its first squares within a second; watch twice that long.
        s.watch_screen("start-while-modal", dealt, 2.0)

        s.focus(dlg)
        s.type_text(NAME)
        # Enter in the name box only moves the focus to OK, and Space then presses OK. Had Enter
        # stored the tables, OK would already read Close, and Space would close the form.
        s.key("Return", "space")
        h.wait_until("Mavrin.dat with the name", lambda: os.path.exists(dat) and NAME in open(dat, "rb").read().decode("cp932", "replace"), 10)
        img = s.settled_screen("after-ok", s.geometry(dlg))
        h.check(s.find_windows(DIALOG), "the High Score window closed on OK instead of offering Close")
        _, entry_rows = dialog_image(s, img, dlg)
        s.key("space")       # the same button, now Close
        s.wait_no_window(DIALOG)

        title = s.window_name(main_wid)
        h.check(title == "Mavrin V3.0 [小]", "title after the cleared game is %r" % title)
        s.screenshot("after-close")
        s.exit_by_menu(main_wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d" % rc)

        tables = h.read_ini(dat)
        h.check(set(tables) == {"Score1", "Time1"}, "Mavrin.dat holds the sections %s" % sorted(tables))
        keys = ["No%d" % r for r in range(1, 6)]
        for section in ("Score1", "Time1"):
            h.check(list(tables[section]) == keys, "[%s] holds the keys %s" % (section, list(tables[section])))
            for k in keys[1:]:
                h.check(tables[section][k] == "2000,,Velmo",
                        "[%s] %s = %r, expected the default record" % (section, k, tables[section][k]))
        h.check(tables["Score1"]["No1"] == "%d,,%s" % (CLEARED_SCORE, NAME),
                "[Score1] No1 = %r, expected %d,,%s" % (tables["Score1"]["No1"], CLEARED_SCORE, NAME))
        m = re.fullmatch(r"(\d+),,%s" % NAME, tables["Time1"]["No1"])
        h.check(m, "[Time1] No1 = %r, expected <seconds>,,%s" % (tables["Time1"]["No1"], NAME))
        seconds = int(m.group(1))
        h.check(seconds <= int(cleared_at - dealt_at) + 2,
                "the stored time %d s is longer than the game took (%.1f s)" % (seconds, cleared_at - dealt_at))

        # A new run shows the stored tables through 操作(&E) → High Score(&H).
        s.start_program()
        main_wid = s.wait_window(h.TITLE_RE)
        s.menu(main_wid, "h")
        dlg = s.wait_window(DIALOG, 15)
        table_rows = 135  # the designed table height, 2025 twips, at 96 dpi

        def view_form(img):
            (dx, dy, dw, dh), view_rows = dialog_image(s, img, dlg)
            blue = img.count(dx, dy, dx + dw - 1, dy + dh - 1, is_notice_blue)
            h.check(blue == 0, "the view form shows a rank notice (%d blue pixels)" % blue)
            whites = img.count(dx, dy, dx + dw - 1, dy + dh - 1, h.is_white)
            h.check(whites >= 0.3 * dw * dh, "the view form shows no white tables (%d white pixels)" % whites)
            # The two tables, read from the file, look exactly as they did with the name just entered.
            h.check(len(entry_rows) > table_rows and len(view_rows) > table_rows
                    and entry_rows[:table_rows] == view_rows[:table_rows],
                    "the view form's tables differ from those shown after the name was entered")
            return True
        s.poll_screen("view-form", view_form)
        s.focus(dlg)
        s.key("space")
        s.wait_no_window(DIALOG)
        s.exit_by_menu(main_wid)
        s.wait_exit()


if __name__ == "__main__":
    sys.exit(h.main(test))
