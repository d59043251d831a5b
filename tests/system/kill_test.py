# Killing the program with SIGKILL at random moments while it stores its files: every file left
# behind is the old one or the new one, byte for byte, never a mix or a half.
import os
import random
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

PROGRAM_KILLS = 100
STORE_KILLS = 100


def filler(kind, size):
    """Comment lines of another program, large enough that a store takes a while to write."""
    line = ("; %s line kept by other programs \x81\x40 ------------------------------\r\n" % kind).encode("latin-1")
    return line * (size // len(line))


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def check_old_or_new(files, old, new, when, seen):
    for path in files:
        now = read(path)
        h.check(now in (old[path], new[path]),
                "%s: %s is neither the old nor the new file (%s bytes; old %s, new %s)"
                % (when, os.path.basename(path), None if now is None else len(now),
                   None if old[path] is None else len(old[path]), None if new[path] is None else len(new[path])))
        seen[now == new[path]] += 1
        # A kill in the middle of a write may leave the unfinished temporary copy beside the
        # file (nothing can remove it); the file itself is whole. Clear it for the next round.
        for e in os.listdir(os.path.dirname(path)):
            if e.startswith(os.path.basename(path) + "."):
                os.remove(os.path.join(os.path.dirname(path), e))


def program_kills(s):
    """The real program: the options and the game last shown are stored when the window closes."""
    shared = os.path.join(s.prog_dir, "QelWin32.ini")
    user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
    os.makedirs(os.path.dirname(user), exist_ok=True)
    # Values the program reads and writes back in another form, so every exit changes both files.
    old = {
        shared: filler("shared", 700 * 1024) + b"[Mavrin]\r\nO_Mode=0\r\nView=0\r\nCPU=0\r\nSnd=1\r\n",
        user: filler("user", 700 * 1024) + b"[Mavrin]\r\nGame_Num=00\r\n",
    }

    def restore():
        for path, data in old.items():
            with open(path, "wb") as f:
                f.write(data)

    def run_once(kill_after):
        restore()
        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        s.focus(wid)
        s.xdotool("key", "alt+e")
        time.sleep(0.25)
        inodes = {path: os.stat(path).st_ino for path in old}
        # The key goes from a process of its own, so the kill is timed from the same moment
        # in every run, whatever the key tool takes to start.
        started = time.monotonic()
        keyer = subprocess.Popen(["xdotool", "key", "x"], env=s.env)
        if kill_after is None:
            # How long after the key the last of the files is replaced (a new file, a new inode).
            stored = h.wait_until("the files to be stored",
                                  lambda: all(os.stat(p).st_ino != i for p, i in inodes.items()) and time.monotonic(),
                                  20, interval=0.0005)
            keyer.wait(10)
            rc = s.wait_exit()
            h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))
            return stored - started
        time.sleep(max(0.0, kill_after - (time.monotonic() - started)))
        os.killpg(s.program.pid, signal.SIGKILL)
        s.program.wait(10)
        keyer.wait(10)
        return None

    took = run_once(None)
    new = {path: read(path) for path in old}
    for path in old:
        h.check(new[path] != old[path], "closing the program did not store %s" % path)
    rng = random.Random(20261213)
    seen = {False: 0, True: 0}
    for n in range(PROGRAM_KILLS):
        # From the key press to a little past the moment the files were stored.
        run_once(rng.uniform(0, took * 1.5))
        check_old_or_new(list(old), old, new, "program kill %d" % n, seen)
    # The kills fell before, during and after the stores, not all on one side of them.
    h.check(seen[False] >= 10 and seen[True] >= 10, "program kills all on one side of the store: %s" % seen)
    print("program kills: %d files old, %d new" % (seen[False], seen[True]))


def store_kills(s, driver):
    """The stores the window reaches only by long play (high scores, the settings choice, the
    per-user settings): the same store code in a small driver, killed while it writes."""
    files = [os.path.join(s.prog_dir, "Mavrin.dat"), os.path.join(s.prog_dir, "QelWin32.ini"),
             os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")]
    env = dict(s.env)
    subprocess.run([driver, "prepare", s.prog_dir], env=env, check=True)
    old = {p: read(p) for p in files}
    # How long after its start the driver has replaced the last file.
    inodes = {p: os.stat(p).st_ino for p in files}
    started = time.monotonic()
    proc = subprocess.Popen([driver, "store", s.prog_dir], env=env)
    stored = h.wait_until("the driver's stores", lambda: all(os.stat(p).st_ino != i for p, i in inodes.items())
                          and time.monotonic(), 20, interval=0.0005)
    took = stored - started
    h.check(proc.wait(20) == 0, "the store driver failed")
    new = {p: read(p) for p in files}
    for p in files:
        h.check(new[p] != old[p], "the driver did not change %s" % p)
    rng = random.Random(1213)
    seen = {False: 0, True: 0}
    for n in range(STORE_KILLS):
        for p, data in old.items():
            with open(p, "wb") as f:
                f.write(data)
        proc = subprocess.Popen([driver, "store", s.prog_dir], env=env)
        time.sleep(rng.uniform(0, took * 1.5))
        proc.send_signal(signal.SIGKILL)
        proc.wait(10)
        check_old_or_new(files, old, new, "store kill %d" % n, seen)
    h.check(seen[False] >= 10 and seen[True] >= 10, "store kills all on one side of the stores: %s" % seen)
    print("store kills: %d files old, %d new" % (seen[False], seen[True]))


def test(binary, driver):
    with h.Session("kill", binary) as s:
        program_kills(s)
        store_kills(s, os.path.abspath(driver))


if __name__ == "__main__":
    sys.exit(h.main(test))
