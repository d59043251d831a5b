# Shared harness of the system tests: a private X server and audio server, the real program in a throw-away program folder, screenshots and pixel reads.
import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TITLE_RE = r"^Mavrin V3\.0"
SCREEN_W, SCREEN_H = 1024, 768
SHOT_ROOT = "/tmp/mavrin-system-shots"

# Top bar, in pixels of the client area (the etched line under the menu bar is client row 0).
SCORE_BOX = (0, 3, 196, 38)    # x0, y0, x1, y1 inclusive
SCORE_BOX_INNER = (2, 5, 194, 36)  # inside its sunken frame
START_FACE = (197, 3, 232, 38)
TIME_BOX_X0 = 233


# What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer print when they find a fault.
SANITIZER_RE = re.compile(r"ERROR: (?:Address|Leak)Sanitizer|: runtime error: |SUMMARY: UndefinedBehaviorSanitizer")

SKIP = 77  # CTest reports the test as skipped, not passed
X_TOOLS = ("Xvfb", "xdotool", "import")
WM_TOOLS = ("openbox", "xprop", "xwininfo")
AUDIO_TOOLS = ("pulseaudio", "pactl", "parec", "sox")
WAYLAND_TOOLS = ("weston", "Xwayland")


class TestFailure(Exception):
    pass


class MissingTool(Exception):
    pass


def check(cond, message):
    if not cond:
        raise TestFailure(message)


def _die_with_parent():
    # A test killed by CTest's time-out must not leave its X server, audio server or program behind.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    if os.getppid() == 1:
        os._exit(1)


def wait_until(what, predicate, timeout, interval=0.2):
    """Polls predicate until it returns a true value; fails with `what` after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TestFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------- images

class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_ppm(data):
        fields, i = [], 0
        while len(fields) < 4:
            while data[i:i + 1].isspace():
                i += 1
            if data[i:i + 1] == b"#":
                while data[i:i + 1] not in (b"\n", b""):
                    i += 1
                continue
            start = i
            while not data[i:i + 1].isspace():
                i += 1
            fields.append(data[start:i])
        i += 1
        check(fields[0] == b"P6", "screenshot is not a binary PPM")
        width, height, maxval = int(fields[1]), int(fields[2]), int(fields[3])
        body = data[i:]
        if maxval > 255:  # 16 bits per sample: keep the high bytes
            body = body[0::2]
        check(len(body) >= width * height * 3, "screenshot is truncated")
        return Image(width, height, body[:width * height * 3])

    def px(self, x, y):
        o = (y * self.width + x) * 3
        return (self.rgb[o], self.rgb[o + 1], self.rgb[o + 2])

    def count(self, x0, y0, x1, y1, pred):
        n = 0
        for y in range(max(0, y0), min(self.height - 1, y1) + 1):
            for x in range(max(0, x0), min(self.width - 1, x1) + 1):
                if pred(self.px(x, y)):
                    n += 1
        return n

    def row_uniform(self, y, x0, x1):
        first = self.px(x0, y)
        return all(self.px(x, y) == first for x in range(x0, x1 + 1))

    def marked(self, points, colour=(255, 0, 255)):
        """A copy with a small cross at each point, to show where a test looked."""
        rgb = bytearray(self.rgb)
        for px, py in points:
            for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1), (-2, 0), (2, 0), (0, -2), (0, 2)):
                x, y = px + dx, py + dy
                if 0 <= x < self.width and 0 <= y < self.height:
                    o = (y * self.width + x) * 3
                    rgb[o:o + 3] = bytes(colour)
        return Image(self.width, self.height, bytes(rgb))

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, payload):
            return (struct.pack(">I", len(payload)) + kind + payload
                    + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def is_white(c):
    return c == (255, 255, 255)


def is_black(c):
    return max(c) <= 8


def is_vivid(c):
    return max(c) - min(c) >= 80


def is_amber(c):
    r, g, b = c
    return r >= 200 and 90 <= g <= 230 and b <= 120


def bgr_to_rgb(value):
    """A palette value 0x00BBGGRR as an (r, g, b) pixel."""
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


# ---------------------------------------------------------------- files

def write_crlf(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def read_ini(path):
    """Sections of a private-profile file as {section: {key: value}}, in file order; asserts CRLF lines."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n"), "%s does not end in CRLF" % os.path.basename(path))
    check(b"\n" not in data.replace(b"\r\n", b""), "%s holds a line not ended by CRLF" % os.path.basename(path))
    sections, current = {}, None
    for line in data.decode("cp932").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current[key] = value
    return sections


def bmp_colours(path):
    """Width, height and the set of (r, g, b) colours the pixels of an uncompressed 8-bit BMP use."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", "%s is not a BMP" % path)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    check(bits == 8 and compression == 0, "%s: expected an uncompressed 8-bit BMP" % path)
    table = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) // 4 * 4
    used = set()
    for row in range(abs(height)):
        used.update(data[offset + row * stride: offset + row * stride + width])
    return width, abs(height), {table[i] for i in used}


# Nine colours unlike the built-in palettes, as 0x00BBGGRR, so the board can be read back.
TEST_PALETTE = [0x2828C8, 0x28A028, 0xC82828, 0x28C8DC, 0xC828C8, 0xC8C828, 0x285078, 0xC896FA, 0xE65A96]


def use_test_palette(session):
    """Names a settings INI with the test palette in the session's program folder."""
    write_crlf(os.path.join(session.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])
    write_crlf(os.path.join(session.prog_dir, "Mavrin.ini"), palette_ini(TEST_PALETTE))
    return [bgr_to_rgb(v) for v in TEST_PALETTE]


def palette_ini(colours, extra_lines=()):
    lines = ["[Color1]"] + ["%dC=colour%d;%d" % (i + 1, i + 1, v) for i, v in enumerate(colours)]
    return lines + list(extra_lines)


# ---------------------------------------------------------------- the session

class Session:
    """One test's world: temp folders, Xvfb, optionally PulseAudio, the program; all torn down on exit."""

    def __init__(self, name, binary, audio=False, screen=(SCREEN_W, SCREEN_H), window_manager=False):
        self.name = name
        self.binary = os.path.abspath(binary)
        check(os.path.isfile(self.binary), "program not found: %s" % self.binary)
        self.audio = audio
        self.screen = screen
        self.window_manager = window_manager
        self.procs = []          # (label, Popen) started by us, stopped in reverse order
        self.program = None
        self.display = None
        self.shot_no = 0

    # -- set-up and tear-down

    def __enter__(self):
        missing = [t for t in X_TOOLS + (AUDIO_TOOLS if self.audio else ()) + (WM_TOOLS if self.window_manager else ())
                   if not shutil.which(t)]
        if missing:
            raise MissingTool("not installed: %s (scripts/setup.sh installs them)" % ", ".join(missing))
        self.tmp = tempfile.mkdtemp(prefix="mavrin-%s-" % self.name)
        self.prog_dir = os.path.join(self.tmp, "prog")
        self.home = os.path.join(self.tmp, "home")
        self.config_home = os.path.join(self.tmp, "config")
        self.runtime = os.path.join(self.tmp, "runtime")
        for d in (self.prog_dir, self.home, self.config_home, self.runtime):
            os.makedirs(d)
        os.chmod(self.runtime, 0o700)
        shutil.copy2(self.binary, os.path.join(self.prog_dir, "mavrin"))
        # The modules the program loads lie beside it, as the build lays them out.
        for entry in os.listdir(os.path.dirname(self.binary)):
            if (entry.startswith("libmavrin_") and entry.endswith(".so")) or entry == "mavrin-decode":
                shutil.copy2(os.path.join(os.path.dirname(self.binary), entry), self.prog_dir)
        self.shots = os.path.join(SHOT_ROOT, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.pulse_socket = os.path.join(self.tmp, "pulse", "native")
        client_conf = os.path.join(self.tmp, "pulse-client.conf")
        with open(client_conf, "w") as f:
            f.write("autospawn = no\n")
        self.base_env = {k: v for k, v in os.environ.items()
                         if not k.startswith(("QT_", "PULSE_", "XDG_", "DISPLAY", "XAUTHORITY", "WAYLAND"))}
        self.base_env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": self.runtime,
            "PULSE_CLIENTCONFIG": client_conf,
            # Without our own server the program must find none, never spawn one for the user.
            "PULSE_SERVER": "unix:" + self.pulse_socket,
            "LANG": "C.UTF-8",
        })
        try:
            self._start_xvfb()
            if self.window_manager:
                self._start_window_manager()
            if self.audio:
                self._start_pulse()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        for label, proc in reversed(self.procs):
            self._stop(proc)
        self.procs = []
        reports = self.sanitizer_reports()
        # Keep the logs and recordings beside the screenshots for a look after a failure.
        for entry in os.listdir(self.tmp):
            if entry.endswith((".log", ".wav")) and not entry.startswith("tone"):
                shutil.copy2(os.path.join(self.tmp, entry), self.shots)
        for entry in ("Mavrin.dat", "QelWin32.ini"):
            if os.path.isfile(os.path.join(self.prog_dir, entry)):
                shutil.copy2(os.path.join(self.prog_dir, entry), self.shots)
        shutil.rmtree(self.tmp, ignore_errors=True)
        if reports:
            # The program under test is built with AddressSanitizer and UndefinedBehaviorSanitizer:
            # a report in its log fails the test even where the screen looked right.
            if exc_type is None:
                raise TestFailure("the sanitizers reported faults of the program:\n" + reports)
            print("the sanitizers reported faults of the program:\n" + reports, file=sys.stderr)
        return False

    def sanitizer_reports(self):
        """The sanitizer reports in the logs of the programs this session started, or ""."""
        found = []
        for entry in sorted(os.listdir(self.tmp)) if os.path.isdir(self.tmp) else ():
            if not entry.endswith(".log"):
                continue
            with open(os.path.join(self.tmp, entry), "rb") as f:
                text = f.read().decode("utf-8", "replace")
            for m in SANITIZER_RE.finditer(text):
                # The report with a few frames of its stack.
                found.append("%s: %s" % (entry, text[m.start():m.start() + 1500]))
        return "\n".join(found)

    def _spawn(self, label, argv, env, **kw):
        log = open(os.path.join(self.tmp, label + ".log"), "ab")
        kw.setdefault("stdout", log)
        kw.setdefault("stderr", log)
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, start_new_session=True,
                                preexec_fn=_die_with_parent, **kw)
        log.close()
        self.procs.append((label, proc))
        return proc

    @staticmethod
    def _stop(proc, grace=5.0):
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        # Whatever the leader left in its group goes too.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            pass

    def log_text(self, label):
        try:
            with open(os.path.join(self.tmp, label + ".log"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def _start_xvfb(self):
        # -displayfd lets the server take a free display number itself and tells it when it is ready.
        rfd, wfd = os.pipe()
        try:
            self._spawn("xvfb", ["Xvfb", "-displayfd", str(wfd), "-screen", "0",
                                 "%dx%dx24" % self.screen, "-dpi", "96",
                                 "-nolisten", "tcp", "-noreset"],
                        self.base_env, pass_fds=(wfd,))
            os.close(wfd)
            wfd = -1
            got = b""
            deadline = time.monotonic() + 30
            while not got.endswith(b"\n"):
                left = deadline - time.monotonic()
                check(left > 0, "Xvfb did not report a display:\n" + self.log_text("xvfb"))
                ready, _, _ = select.select([rfd], [], [], left)
                if ready:
                    chunk = os.read(rfd, 64)
                    check(chunk, "Xvfb exited early:\n" + self.log_text("xvfb"))
                    got += chunk
        finally:
            os.close(rfd)
            if wfd >= 0:
                os.close(wfd)
        self.display = ":" + got.decode().strip()
        self.env = dict(self.base_env, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")

    def start_wayland(self, socket="mavrin-wayland"):
        """A Wayland desktop inside the X server: weston on its X11 backend, filling the screen,
        with XWayland. Returns the environment a desktop gives its programs (XDG_SESSION_TYPE,
        WAYLAND_DISPLAY and DISPLAY for XWayland set, QT_QPA_PLATFORM not): Qt then takes its
        Wayland plug-in. The harness's own tools still speak to the X server underneath, whose
        screenshots show the compositor's screen, and whose keys and clicks it passes on."""
        missing = [t for t in WAYLAND_TOOLS if not shutil.which(t)]
        if missing:
            raise MissingTool("not installed: %s (scripts/setup.sh installs them)" % ", ".join(missing))
        self._spawn("weston", ["weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                               "--xwayland", "--socket=" + socket,
                               "--width=%d" % self.screen[0], "--height=%d" % self.screen[1]],
                    dict(self.env, XDG_RUNTIME_DIR=self.runtime))

        def ready():
            check(all(proc.poll() is None for label, proc in self.procs if label == "weston"),
                  "weston ended early:\n" + self.log_text("weston"))
            m = re.search(r"xserver listening on display (:\d+)", self.log_text("weston"))
            return m and os.path.exists(os.path.join(self.runtime, socket)) and m.group(1)
        xwayland = wait_until("weston and its XWayland", ready, 30, 0.1)
        env = {k: v for k, v in self.base_env.items() if not k.startswith("QT_")}
        env.update(XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=socket, DISPLAY=xwayland,
                   XDG_RUNTIME_DIR=self.runtime)
        return env

    def _start_window_manager(self):
        self._spawn("openbox", ["openbox", "--sm-disable"], self.env)
        wait_until("the window manager",
                   lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                   check_rc=False).stdout, 20, 0.2)

    def _start_pulse(self):
        os.makedirs(os.path.dirname(self.pulse_socket))
        penv = dict(self.base_env,
                    PULSE_RUNTIME_PATH=os.path.join(self.tmp, "pulse"),
                    PULSE_STATE_PATH=os.path.join(self.tmp, "pulse-state"))
        penv.pop("PULSE_SERVER")
        self._spawn("pulse", ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                              "--use-pid-file=no", "--disable-shm=yes", "-n",
                              "--load=module-null-sink sink_name=mavrin_null",
                              "--load=module-native-protocol-unix auth-anonymous=1 socket=" + self.pulse_socket],
                    penv)
        wait_until("the PulseAudio server",
                   lambda: self.run(["pactl", "info"], check_rc=False).returncode == 0, 20, 0.3)
        self.run(["pactl", "set-default-sink", "mavrin_null"])
        sinks = self.run(["pactl", "list", "short", "sinks"]).stdout
        check("mavrin_null" in sinks, "null sink missing: " + sinks)

    # -- running things on our display

    def run(self, argv, timeout=20, check_rc=True, input=None):
        try:
            res = subprocess.run(argv, env=self.env if self.display else self.base_env,
                                 capture_output=True, text=True, timeout=timeout, input=input,
                                 stdin=None if input is not None else subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            raise TestFailure("%s did not finish within %d s" % (argv[0], timeout))
        if check_rc and res.returncode != 0:
            raise TestFailure("%s failed (%d): %s" % (" ".join(argv), res.returncode, res.stderr.strip()))
        return res

    def xdotool(self, *args, check_rc=True):
        return self.run(["xdotool"] + [str(a) for a in args], check_rc=check_rc)

    # -- the program

    def start_program(self, argv=None, cwd=None, env=None):
        """Starts the program in the session's program folder, or as argv (another copy of it) from
        cwd; env: another environment than the X server's (a Wayland session's)."""
        check(self.program is None or self.program.poll() is not None, "program already running")
        self.program = self._spawn("mavrin", argv or [os.path.join(self.prog_dir, "mavrin")], env or self.env,
                                   cwd=cwd or self.prog_dir)
        return self.program

    def check_program_alive(self):
        check(self.program is None or self.program.poll() is None,
              "the program ended early (%s):\n%s" % (self.program and self.program.returncode,
                                                      self.log_text("mavrin")))

    def find_windows(self, name_regex):
        res = self.xdotool("search", "--onlyvisible", "--name", name_regex, check_rc=False)
        return [int(w) for w in res.stdout.split()]

    def wait_window(self, name_regex, timeout=30):
        def found():
            self.check_program_alive()
            wins = self.find_windows(name_regex)
            return wins[0] if wins else None
        return wait_until("a window named /%s/" % name_regex, found, timeout)

    def wait_no_window(self, name_regex, timeout=15):
        wait_until("window /%s/ to close" % name_regex, lambda: not self.find_windows(name_regex), timeout)

    def window_name(self, wid):
        return self.xdotool("getwindowname", wid).stdout.rstrip("\n")

    def geometry(self, wid):
        out = self.xdotool("getwindowgeometry", "--shell", wid).stdout
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def frame_rect(self, wid):
        """The window's outer rectangle on screen (x, y, width, height), the window manager's frame
        included."""
        # xwininfo gives where the window itself lies on the screen, inside a frame or not.
        info = self.run(["xwininfo", "-id", str(wid)]).stdout
        vals = {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line)}
        x, y = int(vals["Absolute upper-left X"]), int(vals["Absolute upper-left Y"])
        w, h = int(vals["Width"]), int(vals["Height"])
        out = self.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], check_rc=False).stdout
        left = right = top = bottom = 0
        if "=" in out:
            left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def focus(self, wid):
        if self.window_manager:
            # The window manager hands out the focus: ask it, and wait until it has.
            self.xdotool("windowactivate", wid)
            wait_until("window %s active" % wid,
                       lambda: self.xdotool("getactivewindow").stdout.strip() == str(wid), 10, 0.1)
            return
        # No window manager: give the window the input focus ourselves, or Qt sees no key.
        self.xdotool("windowfocus", "--sync", wid)

    def click(self, x, y, button=1, double=False):
        """Clicks at screen position x, y (the pointer is there before the button goes down)."""
        self.xdotool("mousemove", "--sync", x, y)
        if double:
            self.xdotool("click", "--repeat", 2, "--delay", 80, button)
        else:
            self.xdotool("click", button)

    def key(self, *keys):
        """Sends keys to the window that has the focus; the X server keeps their order."""
        for k in keys:
            self.xdotool("key", k)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    def visible_windows(self, own=False):
        """The shown windows; own: only the program's (a window manager's frames left out)."""
        if own:
            res = self.xdotool("search", "--onlyvisible", "--pid", self.program.pid, check_rc=False)
        else:
            res = self.xdotool("search", "--onlyvisible", "--classname", ".*", check_rc=False)
        return {int(w) for w in res.stdout.split()}

    def open_menu(self, wid, key):
        """Gives window wid the focus, opens one of its menus by key (alt+e) and waits until the
        menu's popup shows; returns the popup's windows."""
        self.focus(wid)
        before = self.visible_windows()
        self.xdotool("key", key)
        return wait_until("the menu opened by %s" % key, lambda: self.visible_windows() - before, 10, 0.05)

    def pick_from_menu(self, wid, menu_key, *keys):
        """Opens a menu of window wid and picks an item by its keys; waits until the menu is closed,
        so the next click or key reaches the window (or the dialog the item opens)."""
        popup = self.open_menu(wid, menu_key)
        self.key(*keys)
        wait_until("the menu to close after %s" % "+".join(keys),
                   lambda: not (self.visible_windows() & popup), 10, 0.05)

    def exit_by_menu(self, wid, menu_key="alt+e"):
        """Picks the exit item (x) of a window's menu. The program's end is what follows (wait_exit),
        so nothing waits for the popup to close: a program ending on a busy machine may unmap it
        only as it goes."""
        self.open_menu(wid, menu_key)
        self.key("x")

    def open_picture(self, puzzle_wid, path):
        """The puzzle's ﾌｧｲﾙ(&F) → 開く(&O), the file name typed into the dialog and Enter; returns
        the dialog's window."""
        before = self.visible_windows(own=True)
        self.pick_from_menu(puzzle_wid, "alt+f", "o")
        dialog = wait_until("the open dialog", lambda: sorted(self.visible_windows(own=True) - before), 20)[0]
        self.focus(dialog)
        self.type_text(path)
        self.key("Return")
        return dialog

    def menu(self, main_wid, *keys):
        """Picks an item of the main window's game menu 操作(&E) by keyboard."""
        self.pick_from_menu(main_wid, "alt+e", *keys)

    def options_menu(self, main_wid, *keys):
        """Picks an item of the main window's 環境設定(&O) by keyboard."""
        self.pick_from_menu(main_wid, "alt+o", *keys)

    def wait_exit(self, timeout=30):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end within %d s of being closed" % timeout)

    # -- screenshots

    def save_shot(self, img, label):
        self.shot_no += 1
        img.save_png(os.path.join(self.shots, "%02d-%s.png" % (self.shot_no, label)))

    def screenshot(self, label, save=True):
        res = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, timeout=30, stdin=subprocess.DEVNULL)
        check(res.returncode == 0, "screenshot failed: %s" % res.stderr.decode(errors="replace"))
        img = Image.from_ppm(res.stdout)
        if save:
            self.save_shot(img, label)
        return img

    def poll_screen(self, label, look, timeout=10, interval=0.25, what=None):
        """Takes screenshots until look(img) returns a true value, and returns it.

        The screen shows what the program has drawn so far, and a busy machine draws late: a check
        that looks at the screen waits for what it expects until the deadline, and only then
        reports what the last screenshot showed (look's TestFailure, or `what` it waited for).
        The last screenshot is kept under `label`."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_program_alive()
            img = self.screenshot(label, save=False)
            failure = None
            try:
                value = look(img)
            except TestFailure as e:
                value, failure = None, e
            if value:
                self.save_shot(img, label)
                return value
            if time.monotonic() >= deadline:
                self.save_shot(img, label)
                if failure is not None:
                    raise failure
                raise TestFailure("timed out after %.0f s waiting for %s" % (timeout, what or label))
            time.sleep(interval)

    def watch_screen(self, label, fault, seconds):
        """Takes screenshots for the given seconds and fails at the first on which fault(img)
        returns a text: for what must not happen, which no single late screenshot can show."""
        end = time.monotonic() + seconds
        img = None
        while img is None or time.monotonic() < end:
            img = self.screenshot(label, save=False)
            found = fault(img)
            if found:
                self.save_shot(img, label)
                raise TestFailure(found)
            time.sleep(0.2)
        self.save_shot(img, label)
        return img

    def settled_screen(self, label, box, timeout=10):
        """Waits until the pixels of box (x, y, w, h) are the same on two screenshots in a row,
        and returns the second: a window that has finished drawing what it was asked to."""
        x, y, w, hgt = box
        last = [None]

        def same(img):
            rows = [img.rgb[((y + r) * img.width + x) * 3:((y + r) * img.width + x + w) * 3] for r in range(hgt)]
            still = rows == last[0]
            last[0] = rows
            return img if still else None
        return self.poll_screen(label, same, timeout, 0.3, what="the window at %s to settle" % (box,))

    # -- the main window's client area

    @staticmethod
    def client_top(img, wx, wy, ww, wh):
        """The screen row of the client area's first row: the dark etched line with the light one below it."""
        for y in range(wy, min(wy + wh, img.height) - 1):
            if img.row_uniform(y, wx, wx + ww - 1) and img.row_uniform(y + 1, wx, wx + ww - 1):
                dark, light = img.px(wx, y), img.px(wx, y + 1)
                if sum(light) - sum(dark) >= 120:
                    return y
        raise TestFailure("no etched line under the menu bar in the main window")

    def main_client_origin(self, img, wid):
        wx, wy, ww, wh = self.geometry(wid)
        return wx, self.client_top(img, wx, wy, ww, wh)

    def click_start(self, wid):
        cx, cy = self.poll_screen("before-start", lambda img: self.main_client_origin(img, wid))
        self.click(cx + (START_FACE[0] + START_FACE[2]) // 2, cy + (START_FACE[1] + START_FACE[3]) // 2)


# ---------------------------------------------------------------- the board

class Board:
    """The 11 x 11 grid of squares found in a screenshot from the palette colours."""

    def __init__(self, left, top, pitch_x, pitch_y, side):
        self.left, self.top, self.pitch_x, self.pitch_y, self.side = left, top, pitch_x, pitch_y, side

    def sample_point(self, index, inset=3):
        row, col = divmod(index, self.side)
        return (int(self.left + col * self.pitch_x) + inset, int(self.top + row * self.pitch_y) + inset)

    def centre(self, index):
        row, col = divmod(index, self.side)
        return (int(self.left + (col + 0.5) * self.pitch_x), int(self.top + (row + 0.5) * self.pitch_y))


def find_board(img, region, palette_rgb, side=11):
    """Locates the squares inside region (x0, y0, x1, y1) by the pixels of the palette colours."""
    x0, y0, x1, y1 = region
    colours = set(palette_rgb)
    cols = [0] * img.width
    rows = [0] * img.height
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if img.px(x, y) in colours:
                cols[x] += 1
                rows[y] += 1
    # A column or row of the board holds palette pixels in many squares; a stray pixel does not count.
    need = 3 * side
    xs = [x for x in range(x0, x1 + 1) if cols[x] >= need]
    ys = [y for y in range(y0, y1 + 1) if rows[y] >= need]
    if not xs or not ys:
        return None
    # The inner areas of the outer squares span side pitches less their two border pixels.
    pitch_x = (xs[-1] - xs[0] + 3) / side
    pitch_y = (ys[-1] - ys[0] + 3) / side
    return Board(xs[0] - 1, ys[0] - 1, pitch_x, pitch_y, side)


def read_cells(img, board):
    return [img.px(*board.sample_point(i)) for i in range(board.side * board.side)]


def group_cell(cells, side=11):
    """A cell with a neighbour of its colour to the right or below (a group a double-click
    removes), or None."""
    for i, c in enumerate(cells):
        r, col = divmod(i, side)
        if col + 1 < side and cells[i + 1] == c or r + 1 < side and cells[i + side] == c:
            return i
    return None


def wait_for_board(session, wid, palette_rgb, label, timeout=40):
    """Waits until the dealt board is fully revealed; returns (screenshot, board, cell colours)."""
    state = {}

    def revealed():
        img = session.screenshot(label, save=False)
        wx, wy, ww, wh = session.geometry(wid)
        if wh < 300:
            return None
        try:
            cx, cy = wx, Session.client_top(img, wx, wy, ww, wh)
        except TestFailure:
            return None    # not drawn yet
        board = find_board(img, (cx, cy + START_FACE[3] + 1, wx + ww - 1, wy + wh - 1), palette_rgb)
        if board is None:
            return None
        state.clear()
        state.update(img=img, board=board)
        # Part of a reveal is not the board yet: the squares of the whole board are square.
        if abs(board.pitch_x - board.pitch_y) > 1.5 or board.pitch_x < 20:
            return None
        cells = read_cells(img, board)
        state.update(cells=cells)
        return all(c in palette_rgb for c in cells)

    try:
        wait_until("the dealt board", revealed, timeout, 0.25)
    except TestFailure:
        if "board" in state and "cells" not in state:
            b = state["board"]
            raise TestFailure("no square 11 x 11 board on the screen; the palette colours span squares of "
                              "%.2f x %.2f px" % (b.pitch_x, b.pitch_y))
        if "cells" in state:
            bad = [(i, c) for i, c in enumerate(state["cells"]) if c not in palette_rgb]
            raise TestFailure("the board never showed only palette colours; cells off the palette "
                              "(index, rgb): %s" % bad[:20])
        raise
    finally:
        if "img" in state:
            session.save_shot(state["img"], label)
    return state["img"], state["board"], state["cells"]


# ---------------------------------------------------------------- sound

class Recorder:
    """Records what reaches the null sink, through its monitor, into a WAV file."""

    BYTES_PER_SECOND = 44100 * 2 * 2

    def __init__(self, session, path):
        self.session, self.path = session, path
        self.proc = session._spawn("parec", ["parec", "-d", "mavrin_null.monitor", "--latency-msec=50",
                                             "--rate=44100", "--channels=2", "--format=s16le",
                                             "--file-format=wav", path], session.env)
        self.wait_recorded(0.3)

    def recorded(self):
        """Seconds of sound in the file so far (the server hands it over in bursts, not by the clock)."""
        try:
            return max(0, os.path.getsize(self.path) - 44) / self.BYTES_PER_SECOND
        except OSError:
            return 0.0

    def wait_recorded(self, seconds, timeout=30):
        def enough():
            check(self.proc.poll() is None, "parec ended early:\n" + self.session.log_text("parec"))
            return self.recorded() >= seconds
        wait_until("%.1f s of recording" % seconds, enough, timeout, 0.1)

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            Session._stop(self.proc)
        return sox_stat(self.session, self.path)


def make_tone(session, path, seconds=1, hertz=440):
    session.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", path,
                 "synth", str(seconds), "sine", str(hertz), "vol", "0.5"])


def sox_stat(session, path):
    """Length, maximum and RMS amplitude of a recording, from sox's stat effect."""
    check(os.path.isfile(path) and os.path.getsize(path) > 44, "no recording was made at %s" % path)
    res = session.run(["sox", path, "-n", "stat"], check_rc=False)
    stats = {}
    for line in res.stderr.splitlines():
        m = re.match(r"^\s*([A-Za-z ]+?)\s*(?:\(seconds\))?:\s*(-?[0-9.]+|-?nan)\s*$", line)
        if m:
            stats[re.sub(r"\s+", " ", m.group(1))] = float(m.group(2))
    check("RMS amplitude" in stats and "Length" in stats, "sox could not measure %s: %s" % (path, res.stderr))
    return stats


def main(test):
    """Runs test(binary) and turns the outcome into an exit status CTest understands."""
    if len(sys.argv) < 2:
        print("usage: %s <path of the mavrin program> [case]" % sys.argv[0], file=sys.stderr)
        return 2
    # CTest's time-out sends SIGTERM first: unwind so the session stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    try:
        test(*sys.argv[1:])
    except MissingTool as e:
        print("SKIPPED: %s" % e, file=sys.stderr)
        return SKIP
    except TestFailure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        print("screenshots and logs: %s" % SHOT_ROOT, file=sys.stderr)
        return 1
    print("passed")
    return 0
