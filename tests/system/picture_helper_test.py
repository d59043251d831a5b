# The picture helper as a player meets it: the program started from a terminal (its standard
# streams a pty, the pty its controlling terminal) hands the helper and a picture's process nothing
# of that terminal; and a helper that has been stopped (SIGSTOP) in the middle of a costly picture
# never holds up the program's end: SIGTERM still ends it with status 0 and its files stored.
import os
import signal
import subprocess
import sys
import threading

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PUZZLE_RE = r"^Mavrin$"


def costly_svg(path):
    # Each layer blends a gradient over the whole picture: far more than a picture's processor
    # time, so a picture's process is there to be looked at for seconds.
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">'
                '<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f00"/>'
                '<stop offset="1" stop-color="#00f"/></linearGradient>')
        for i in range(100000):
            f.write('<rect x="%d" width="2000" height="2000" fill="url(#g)" fill-opacity="0.5"/>' % (i % 7))
        f.write("</svg>")


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def controlling_tty(pid):
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    return int(stat[stat.rindex(")") + 2:].split()[4])


def std_streams(pid):
    out = {}
    for fd in (0, 1, 2):
        try:
            out[fd] = os.readlink("/proc/%d/fd/%d" % (pid, fd))
        except OSError:
            out[fd] = None   # closed
    return out


def test(binary):
    with h.Session("picture_helper", binary) as s:
        picture = os.path.join(s.tmp, "costly.svg")
        costly_svg(picture)
        user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
        os.makedirs(os.path.dirname(user))
        with open(user, "wb") as f:
            f.write(b"[Mavrin]\r\nGame_Num=1\r\nFName_15=" + picture.encode() + b"\r\n")

        # Started from a terminal: a pty for its standard streams, and its controlling terminal.
        master, slave = os.openpty()
        tty_name = os.ttyname(slave)

        def own_terminal():
            os.setsid()
            import fcntl
            import termios
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        log = open(os.path.join(s.tmp, "mavrin.log"), "ab")
        s.program = subprocess.Popen([os.path.join(s.prog_dir, "mavrin")], env=s.env, cwd=s.prog_dir,
                                     stdin=slave, stdout=slave, stderr=slave, preexec_fn=own_terminal)
        s.procs.append(("mavrin", s.program))
        os.close(slave)

        # What the program writes to its terminal is kept in its log, and never blocks it.
        def drain():
            while True:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    return
                if not data:
                    return
                log.write(data)
                log.flush()
        threading.Thread(target=drain, daemon=True).start()

        wid = s.wait_window(PUZZLE_RE, 60)
        helper = h.wait_until("the picture helper", lambda: children(s.program.pid), 30)[0]
        decoding = h.wait_until("a picture's process", lambda: children(helper), 30)[0]
        for label, pid in (("the helper", helper), ("a picture's process", decoding)):
            streams = std_streams(pid)
            for fd, target in streams.items():
                h.check(target != tty_name and (target is None or not target.startswith("/dev/pts")),
                        "%s has the terminal as its descriptor %d: %s" % (label, fd, streams))
            h.check(controlling_tty(pid) == 0, "%s has a controlling terminal" % label)
        h.check(std_streams(helper)[1] == "/dev/null" and std_streams(helper)[2] == "/dev/null",
                "the helper's output goes elsewhere than nowhere: %s" % std_streams(helper))

        # The helper stopped in the middle of the picture: the end of the session still ends the
        # program, with every file stored.
        os.kill(helper, signal.SIGSTOP)
        s.program.send_signal(signal.SIGTERM)
        rc = s.wait_exit(60)
        h.check(rc == 0, "the program ended with status %s with its helper stopped:\n%s" % (rc, s.log_text("mavrin")))
        with open(user, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        h.check("Game_Num=1" in text, "the per-user settings were not stored at the end:\n" + text)
        h.wait_until("the stopped helper to be ended", lambda: not os.path.exists("/proc/%d" % helper)
                     or open("/proc/%d/stat" % helper).read().split(") ")[1][0] == "Z", 20)
        os.close(master)
        log.close()
        del wid


if __name__ == "__main__":
    sys.exit(h.main(test))
