# A Wayland desktop, set up as a desktop sets it (weston with XWayland; Qt takes its Wayland
# plug-in): after a large deal from the idle bar the whole window, board and bar, is on the
# compositor's screen; a message box is handed to the compositor as a dialog of its window; after a
# big picture the whole puzzle window is on the screen.
import os
import re
import signal
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

SCREEN = (1280, 1024)
LARGE = 19
MAGENTA = (255, 0, 255)


def whole_board(img, rgb):
    """The large board, every square of it on the screen, with the score bar above it; else None."""
    board = h.find_board(img, (0, 0, img.width - 1, img.height - 1), rgb, side=LARGE)
    if board is None or abs(board.pitch_x - board.pitch_y) > 1.5 or board.pitch_x < 20:
        return None
    if not all(c in rgb for c in h.read_cells(img, board)):
        return None
    left, top = int(board.left), int(board.top)
    right, bottom = int(board.left + LARGE * board.pitch_x), int(board.top + LARGE * board.pitch_y)
    if left < 0 or top < 60 or right >= img.width or bottom >= img.height:
        return None
    # The score's amber digits in the bar above the board.
    if img.count(left, top - 60, right, top - 1, h.is_amber) < 200:
        return None
    return board


def framed_picture(img, aspect):
    """The magenta frame of the big picture, whole on the screen, as (x0, y0, x1, y1); else None."""
    xs, ys = [], []
    for y in range(0, img.height, 2):
        for x in range(0, img.width, 2):
            if img.px(x, y) == MAGENTA:
                xs.append(x)
                ys.append(y)
    if len(xs) < 400:
        return None
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    if x0 <= 1 or y0 <= 1 or x1 >= img.width - 2 or y1 >= img.height - 2:
        return None     # running off an edge of the screen
    if abs((x1 - x0) / max(1, y1 - y0) - aspect) > 0.03:
        return None     # a part of it cut off
    # All four sides of the frame are drawn.
    for x in range(x0 + 4, x1 - 4, 8):
        if MAGENTA not in (img.px(x, y0), img.px(x, y0 + 1)) or MAGENTA not in (img.px(x, y1), img.px(x, y1 - 1)):
            return None
    return x0, y0, x1, y1


def last_titles(log):
    """Per Wayland toplevel object, its last title and the object it was last made a dialog of."""
    titles, parents = {}, {}
    for line in log.splitlines():
        if "-> xdg_toplevel@" not in line:
            continue
        obj = line.split("-> xdg_toplevel@", 1)[1].split(".", 1)[0]
        if ".set_title(" in line:
            titles[obj] = line.split(".set_title(", 1)[1].rsplit(")", 1)[0].strip('"')
        elif ".set_parent(" in line:
            arg = line.split(".set_parent(", 1)[1]
            parents[obj] = arg.split("@", 1)[1].split(")", 1)[0] if "xdg_toplevel@" in arg else None
    return titles, parents


def end_session(s):
    """The desktop session ends (weston hands the keyboard back to no window after a dialog, so no
    menu key would reach the program): SIGTERM, and the program ends well."""
    s.program.send_signal(signal.SIGTERM)
    rc = s.wait_exit()
    h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")[-3000:]))


def newest_toplevel_focused(log):
    """Whether the compositor has given the keyboard to the program's newest window (a toplevel:
    a window, or a dialog), after that window was made."""
    lines = log.splitlines()
    surfaces = {}
    newest = None
    for i, line in enumerate(lines):
        m = re.search(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line)
        if m:
            surfaces[m.group(1)] = m.group(2)
            continue
        m = re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(", line)
        if m and m.group(1) in surfaces:
            newest = (i, surfaces[m.group(1)])
    if newest is None:
        return False
    entered = "wl_surface@%s," % newest[1]
    return any("wl_keyboard@" in line and ".enter(" in line and entered in line for line in lines[newest[0]:])


def wait_keyboard(s, mark, what):
    """Waits until, past offset mark of the program's log, the program's newest window has the
    keyboard: keys sent before would reach no window, or the one before."""
    h.wait_until(what, lambda: newest_toplevel_focused(s.log_text("mavrin")[mark:]), 30)


def pick(s, menu_letter, item_key):
    """Opens a menu by Alt and its letter and picks an item. The menu is a popup that takes the
    keyboard with the serial of the key that opened it, and the compositor refuses it when another
    key event came in between: the keys are held until the popup is there, and a refused menu is
    opened again."""
    for attempt in range(5):
        mark = len(s.log_text("mavrin"))
        s.xdotool("keydown", "alt")
        s.xdotool("keydown", menu_letter)

        def answered():
            log = s.log_text("mavrin")[mark:]
            if ".popup_done(" in log:
                return "refused"
            return "open" if re.search(r"\] xdg_popup@\d+\.configure\(", log) else None
        try:
            state = h.wait_until("the menu of alt+%s" % menu_letter, answered, 10, 0.05)
        except h.TestFailure:
            state = None
        s.xdotool("keyup", menu_letter)
        s.xdotool("keyup", "alt")
        if state == "open" and ".popup_done(" not in s.log_text("mavrin")[mark:]:
            s.key(item_key)
            return
        s.key("Escape")   # out of the menu bar's keyboard mode
    raise h.TestFailure("the menu of alt+%s never stayed open" % menu_letter)


def wait_dialog(s, mark, what):
    """Waits until the program, past offset mark of its log, has made a new toplevel a dialog of
    another and the compositor has given that dialog the keyboard."""
    h.wait_until(what, lambda: ".set_parent(xdg_toplevel@" in s.log_text("mavrin")[mark:], 30)
    wait_keyboard(s, mark, what + " with the keyboard")


def test(binary):
    with h.Session("wayland", binary, screen=SCREEN) as s:
        env = s.start_wayland()
        env["WAYLAND_DEBUG"] = "client"   # the program's requests to the compositor, in its log
        rgb = h.use_test_palette(s)
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini", "O_Mode=2"])
        s.start_program(env=env)

        # The idle bar, wherever the compositor put it.
        s.poll_screen("idle", lambda img: img.count(0, 0, img.width - 1, img.height - 1, h.is_amber) > 500,
                      timeout=30, what="the idle bar on the compositor's screen")
        wait_keyboard(s, 0, "the keyboard given to the main window")
        pick(s, "e", "s")
        board = s.poll_screen("large-deal", lambda img: whole_board(img, rgb), timeout=40,
                              what="the whole large board and its bar on the screen")
        wait_keyboard(s, 0, "the keyboard given to the grown main window")

        # GiveUp(&G) asks first: the box goes to the compositor as a dialog of the main window.
        mark = len(s.log_text("mavrin"))
        pick(s, "e", "g")
        wait_dialog(s, mark, "the Give Up question")

        def box_given():
            titles, parents = last_titles(s.log_text("mavrin"))
            for obj, title in titles.items():
                parent = parents.get(obj)
                if title == "Mavrin" and parent and titles.get(parent, "").startswith("Mavrin V3.0"):
                    return True
            return False
        h.wait_until("the message box made a dialog of the main window", box_given, 20)
        s.screenshot("give-up-question")
        s.key("Escape")   # no: the game goes on
        s.poll_screen("still-dealt", lambda img: whole_board(img, rgb), timeout=20, what="the board after the box")
        end_session(s)

        # The puzzle, shown small, then given a big picture through its open dialog.
        small = os.path.join(s.tmp, "small.png")
        big = os.path.join(s.tmp, "big.png")
        subprocess.run(["convert", "-size", "200x150", "gradient:green-yellow", small], check=True, timeout=60)
        subprocess.run(["convert", "-size", "1584x1184", "gradient:green-yellow", "-bordercolor", "#ff00ff",
                        "-border", "8", big], check=True, timeout=120)
        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        os.makedirs(os.path.dirname(user), exist_ok=True)
        h.write_crlf(user, ["[Mavrin]", "Game_Num=1", "FName_15=" + small])
        mark = len(s.log_text("mavrin"))
        s.start_program(env=env)
        wait_keyboard(s, mark, "the keyboard given to the puzzle window")
        s.poll_screen("puzzle-small", lambda img: img.count(0, 0, img.width - 1, img.height - 1, h.is_amber) > 200,
                      timeout=30, what="the puzzle window on the compositor's screen")
        mark = len(s.log_text("mavrin"))
        pick(s, "f", "o")
        wait_dialog(s, mark, "the open dialog")
        s.type_text(big)
        s.key("Return")
        s.poll_screen("big-picture", lambda img: framed_picture(img, 1600 / 1200), timeout=40,
                      what="the whole puzzle window with the big picture on the screen")
        end_session(s)
        print("large board at (%d, %d), pitch %.1f px" % (board.left, board.top, board.pitch_x))


if __name__ == "__main__":
    sys.exit(h.main(test))
