# Killing the program with SIGKILL while it stores its files: every file left behind is the old
# one or the new one, byte for byte, never a mix or a half. The same for a session's end: SIGTERM,
# then SIGKILL or a second SIGTERM while the program stores. Each kill is aimed at a write: the
# test watches for the new copy a store opens beside its file, and kills at a moment from then
# until a little past the moment the file is replaced.
import os
import random
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

KILLS = 30          # per store; at least a fifth of them strike while the file is being written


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


def temporaries(path):
    folder, name = os.path.split(path)
    try:
        return [e for e in os.listdir(folder) if e.startswith(name + ".")]
    except FileNotFoundError:
        return []


class WriteWatch:
    """Tells whether a process holds a file open in the folder of path, other than path itself:
    the new copy a store writes (unnamed until it is complete, or under a temporary name). A look
    reads every descriptor's link afresh (a number is soon reused: the file just read, then the
    new copy), and takes some tens of microseconds."""

    def __init__(self, pid, path):
        self.fds = "/proc/%d/fd" % pid
        self.folder, self.path = os.path.dirname(path) + "/", path

    def writing(self):
        try:
            entries = os.listdir(self.fds)
        except OSError:
            return False
        for fd in entries:
            try:
                link = os.readlink(os.path.join(self.fds, fd))
            except OSError:
                continue
            if link.startswith(self.folder) and link != self.path:
                return True
        return False


def inode(path):
    try:
        return os.stat(path).st_ino
    except FileNotFoundError:
        return None


def restore(old):
    for path, data in old.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        for e in temporaries(path):
            os.remove(os.path.join(os.path.dirname(path), e))
        if data is None:
            if os.path.exists(path):
                os.remove(path)
        else:
            with open(path, "wb") as f:
                f.write(data)


def check_old_or_new(old, new, when):
    for path in old:
        now = read(path)
        h.check(now in (old[path], new[path]),
                "%s: %s is neither the old nor the new file (%s bytes; old %s, new %s)"
                % (when, os.path.basename(path), None if now is None else len(now),
                   None if old[path] is None else len(old[path]), None if new[path] is None else len(new[path])))


class Store:
    """One store under test: how to make the process that stores, and the files it may change."""

    def __init__(self, name, old, target, launch, finish, kill_signals=(signal.SIGKILL,)):
        self.name, self.old, self.target = name, old, target
        self.launch = launch    # restores nothing; returns the process, the store under way
        self.finish = finish    # after an undisturbed store: waits for the process to end well
        # The signal of each kill in turn: SIGKILL, or a second SIGTERM, which ends a program
        # already ending at once.
        self.kill_signals = kill_signals

    def watch(self, proc, before, timeout=20):
        """Waits for the target's write: returns the moments the new copy was opened (None when it
        came and went unseen) and the file was replaced."""
        deadline = time.monotonic() + timeout
        opened = None
        watch = WriteWatch(proc.pid, self.target)
        while time.monotonic() < deadline:
            if opened is None and watch.writing():
                opened = time.monotonic()
            if inode(self.target) != before:
                return opened, time.monotonic()
            h.check(proc.poll() is None or inode(self.target) != before,
                    "%s: the process ended (%s) without replacing %s" % (self.name, proc.poll(), self.target))
        raise h.TestFailure("%s: %s was not replaced within %d s" % (self.name, self.target, timeout))

    def calibrate(self):
        restore(self.old)
        before = inode(self.target)
        proc = self.launch()
        opened, replaced = self.watch(proc, before)
        self.finish(proc)
        new = {p: read(p) for p in self.old}
        h.check(new[self.target] != self.old[self.target], "%s did not change %s" % (self.name, self.target))
        # The write lasts from the copy's opening to the replace; a fast one may slip between
        # two looks, and then counts as a millisecond.
        took = replaced - opened if opened is not None else 0.001
        return new, max(took, 0.001)

    def kill_at(self, proc, before, delay, sig=signal.SIGKILL, timeout=20):
        """Kills proc `delay` seconds after the target's new copy is opened (or at once when the file
        is replaced, should the copy come and go unseen). Returns whether the kill went out while
        the new copy was being written: the copy open and the file not yet replaced."""
        deadline = time.monotonic() + timeout
        watch = WriteWatch(proc.pid, self.target)
        seen = False
        while inode(self.target) == before:
            if watch.writing():
                seen = True
                break
            # A quick store can begin and end between two looks, and the process end with it:
            # the file replaced is looked at once more before that counts as no write.
            ended = proc.poll() is not None
            h.check(time.monotonic() < deadline and (not ended or inode(self.target) != before),
                    "%s: no write of %s began (process status %s)" % (self.name, self.target, proc.poll()))
        if seen:
            end = time.monotonic() + delay
            while time.monotonic() < end:
                pass    # a busy wait: sleep() is too coarse for a write of a millisecond
        during = seen and inode(self.target) == before
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass    # the store was over and the process gone before the kill
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            raise h.TestFailure("%s: the program did not end at once on signal %d during its exit"
                                % (self.name, sig))
        return during

    def run(self, rng, kills=KILLS):
        new, took = self.calibrate()
        seen = {False: 0, True: 0}
        during = 0
        # On a busy machine the watch may be late for a kill now and then; kills that go out the
        # moment the copy is seen are added, up to twice as many again, until a fifth of the
        # planned ones have struck during the write.
        wanted = kills // 5
        n = 0
        while n < kills or (during < wanted and n < 3 * kills):
            restore(self.old)
            before = inode(self.target)
            proc = self.launch()
            # Every other kill goes out the moment the new copy is seen open, in the middle of
            # the write; the others at a random moment up to twice the write's length later, so
            # that some fall around the replace itself and some after it.
            delay = 0.0 if n % 2 == 0 or n >= kills else rng.random() * 2 * took
            during += self.kill_at(proc, before, delay, self.kill_signals[n % len(self.kill_signals)])
            check_old_or_new(self.old, new, "%s, kill %d" % (self.name, n))
            seen[read(self.target) == new[self.target]] += 1
            n += 1
        # The kills did strike during the write, not all before or after it. (How many fall
        # after the replace depends on how long the write takes on the day: not checked.)
        kills = n
        h.check(during >= wanted,
                "%s: only %d of %d kills struck while %s was being written (the write took %.2f ms)"
                % (self.name, during, kills, os.path.basename(self.target), took * 1000))
        print("%s: the write of %s took %.2f ms; %d kills struck during it; %d left the old file, %d the new one"
              % (self.name, os.path.basename(self.target), took * 1000, during, seen[False], seen[True]))


def exit_stores(s):
    """The real program: its options and the per-user keys are stored when a window closes."""
    shared = os.path.join(s.prog_dir, "QelWin32.ini")
    user = os.path.join(s.config_home, "Qel Tools", "Qel Tools.ini")
    # Values the program reads and writes back in another form, so every exit changes both files.
    options = filler("shared", 900 * 1024) + b"[Mavrin]\r\nO_Mode=0\r\nView=0\r\nCPU=0\r\nSnd=1\r\n"
    stores = []
    keyers = []
    for window, title, game, menu_key in (("main window", h.TITLE_RE, b"00", "alt+e"),
                                          ("puzzle window", r"^Mavrin$", b"01", "alt+f")):
        old = {shared: options,
               user: filler("user", 900 * 1024) + b"[Mavrin]\r\nGame_Num=" + game + b"\r\n"}

        def launch(title=title, menu_key=menu_key):
            s.start_program()
            wid = s.wait_window(title)
            s.open_menu(wid, menu_key)
            # 終了(&X) in the game menu of either window. The key goes from a process of its own,
            # so the watch begins while the key tool is still ending.
            keyers[:] = [k for k in keyers if k.poll() is None]
            keyers.append(subprocess.Popen(["xdotool", "key", "x"], env=s.env))
            return s.program

        def finish(proc):
            while keyers:
                keyers.pop().wait(10)
            rc = s.wait_exit()
            h.check(rc == 0, "the program ended with status %d:\n%s" % (rc, s.log_text("mavrin")))

        # Half of the kills aimed at each of the two files an exit stores.
        for target in (shared, user):
            stores.append(Store("exit from the %s" % window, old, target, launch, finish))

        def end_session(title=title):
            # The session ends: SIGTERM, then, while the program stores its files, SIGKILL or a
            # second SIGTERM.
            s.start_program()
            s.wait_window(title)
            s.program.send_signal(signal.SIGTERM)
            return s.program

        for target in (shared, user):
            stores.append(Store("end of the session in the %s" % window, old, target, end_session, finish,
                                (signal.SIGKILL, signal.SIGTERM)))
    return stores


def driver_stores(s, driver):
    """The stores the windows reach only by long play (high scores, the settings choice, the
    per-user settings, the statistics): the same store code in a small driver."""
    env = dict(s.env)
    subprocess.run([driver, "prepare", s.prog_dir], env=env, check=True)
    listed = subprocess.run([driver, "files", s.prog_dir], env=env, check=True, capture_output=True, text=True)
    files = dict(line.split(" ", 1) for line in listed.stdout.splitlines())
    old = {p: read(p) for p in files.values()}
    stores = []
    for what, path in files.items():
        def launch(what=what):
            return subprocess.Popen([driver, "store", s.prog_dir, what], env=env, start_new_session=True)

        def finish(proc, what=what):
            h.check(proc.wait(20) == 0, "the store driver failed to store %s" % what)

        stores.append(Store("store of %s" % what, old, path, launch, finish))
    return stores


def test(binary, driver):
    rng = random.Random(20261213)
    with h.Session("kill", binary) as s:
        for store in exit_stores(s):
            store.run(rng, KILLS // 2)
        for store in driver_stores(s, os.path.abspath(driver)):
            store.run(rng)


if __name__ == "__main__":
    sys.exit(h.main(test))
