# The program as make install puts it: started from a folder the player cannot write to, it keeps
# its settings, scores and the default theme in the per-user folder, copying the theme there
# without replacing the player's own settings file, and writes nothing into the install. Started
# by the install's owner, who could write to it, it does the same.
import os
import pwd
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

ONE_COLOUR = 0xD3E517  # a teal no picture of the program holds: one double-click clears the board
NAME = "Tester"
DIALOG = "^High Score$"
PREFIX = "/usr"


def tree(folder):
    """{relative name: bytes} of every file under folder."""
    out = {}
    for root, _, files in os.walk(folder):
        for f in files:
            path = os.path.join(root, f)
            with open(path, "rb") as fh:
                out[os.path.relpath(path, folder)] = fh.read()
    return out


def test(binary, cmake):
    build = os.path.dirname(os.path.abspath(binary))
    with h.Session("installed", binary) as s:
        dest = os.path.join(s.tmp, "dest")
        res = subprocess.run([cmake, "--install", build, "--prefix", PREFIX], env=dict(os.environ, DESTDIR=dest),
                             capture_output=True, text=True, timeout=120)
        h.check(res.returncode == 0, "cmake --install failed: %s" % res.stderr)
        root = dest + PREFIX
        program = os.path.join(root, "bin", "mavrin")
        share = os.path.join(root, "share", "mavrin")
        shipped = tree(share)
        h.check({"Mavrin.ini", "QelWin32.ini"} <= set(shipped), "share/mavrin holds %s" % sorted(shipped))
        installed_before = tree(root)

        # The install belongs to the system: the player may not write to it. Root writes
        # everywhere, so as root the program runs as an ordinary user.
        os.chmod(os.path.join(root, "bin"), 0o555)
        argv = [program]
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            argv = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups",
                    program]
            os.chmod(s.tmp, 0o755)
            for d in (s.home, s.config_home, s.runtime):
                for r, dirs, files in os.walk(d):
                    for n in [r] + [os.path.join(r, x) for x in dirs + files]:
                        os.chown(n, nobody.pw_uid, nobody.pw_gid)

        user_dir = os.path.join(s.home, ".local", "share", "Qel Tools", "Mavrin")
        # The player's own settings file is there already, with a palette of one colour
        # and no theme sounds: it must stay as it is.
        os.makedirs(user_dir)
        own_ini = os.path.join(user_dir, "Mavrin.ini")
        h.write_crlf(own_ini, h.palette_ini([ONE_COLOUR] * 9, ["[Icon]", "Icon_1=Own"]))
        with open(own_ini, "rb") as f:
            own_bytes = f.read()
        if os.geteuid() == 0:
            for r, dirs, files in os.walk(os.path.join(s.home, ".local")):
                for n in [r] + [os.path.join(r, x) for x in dirs + files]:
                    os.chown(n, nobody.pw_uid, nobody.pw_gid)

        s.start_program(argv=argv, cwd=s.home)
        wid = s.wait_window(h.TITLE_RE)
        copied = tree(user_dir)
        for name, data in shipped.items():
            if name != "Mavrin.ini":
                h.check(copied.get(name) == data, "%s was not copied into the per-user folder" % name)
        h.check(copied["Mavrin.ini"] == own_bytes, "the player's own Mavrin.ini was replaced")

        # A cleared game: its score goes to the per-user folder.
        rgb = [h.bgr_to_rgb(ONE_COLOUR)]
        s.click_start(wid)
        _, board, _ = h.wait_for_board(s, wid, rgb, "deal")
        s.xdotool("mousemove", "--sync", *board.centre(61))
        s.xdotool("mousemove", "--sync", *board.centre(60))
        h.wait_until("the player's own piece name in the title",
                     lambda: s.window_name(wid).startswith("Mavrin V3.0 - Own / "), 10, 0.5)
        s.click(*board.centre(60), double=True)
        dlg = s.wait_window(DIALOG, 20)
        s.focus(dlg)
        s.type_text(NAME)
        s.key("Return")      # moves the focus to OK
        s.key("space")       # OK: the tables are stored
        dat = os.path.join(user_dir, "Mavrin.dat")
        h.wait_until("Mavrin.dat in the per-user folder",
                     lambda: os.path.exists(dat) and NAME.encode() in open(dat, "rb").read(), 10)
        s.key("space")       # Close
        s.wait_no_window(DIALOG)
        s.exit_by_menu(wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))

        settings = h.read_ini(os.path.join(user_dir, "QelWin32.ini"))["Mavrin"]
        h.check(settings.get("Config") == "Mavrin.ini" and settings.get("O_Mode") == "0" and "Snd" in settings,
                "the per-user QelWin32.ini holds %s" % settings)
        with open(own_ini, "rb") as f:
            h.check(f.read() == own_bytes, "the player's own Mavrin.ini changed")
        os.chmod(os.path.join(root, "bin"), 0o755)
        h.check(tree(root) == installed_before, "the program wrote into its install: %s"
                % sorted(set(tree(root)) ^ set(installed_before)))

        # The same install started by the one who owns it (PREFIX=~/.local, or root): its bin/
        # can be written, yet it behaves the same: the theme goes to the per-user folder, the
        # piece names come from it, and nothing is written beside the program.
        shutil.rmtree(os.path.join(s.home, ".local"))
        s.start_program(argv=[program], cwd=s.home)
        wid = s.wait_window(h.TITLE_RE)
        h.wait_until("the theme in the per-user folder",
                     lambda: all(tree(user_dir).get(n) == d for n, d in shipped.items()), 10, 0.5)
        s.exit_by_menu(wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the owner's program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))
        settings = h.read_ini(os.path.join(user_dir, "QelWin32.ini"))["Mavrin"]
        h.check(settings.get("Config") == "Mavrin.ini", "the owner's QelWin32.ini holds %s" % settings)
        h.check(tree(root) == installed_before, "the owner's program wrote into its install: %s"
                % sorted(set(tree(root)) ^ set(installed_before)))


if __name__ == "__main__":
    sys.exit(h.main(test))
