# The default theme heard and seen: its sounds checked as files and one through the program's own
# player on the null sink, and a real game in a program folder laid out by the build, started from elsewhere:
# named pieces in the title, the pick and removal sounds heard, the background in emptied squares.
import array
import glob
import math
import os
import shutil
import subprocess
import sys
import time
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

# The built-in pale palette (no palette in the theme) and its colour names.
PALE = [0x8080FF, 0xFF8080, 0xFFFFFF, 0xC0C0C0, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF80FF]
COLOUR_NAMES = ["赤色", "青色", "白色", "灰色", "橙色", "黄色", "黄緑色", "水色", "紫色"]
QUEEN = 60          # the queen always stands in the middle of the small board
HEARD_PEAK = 0.05   # the theme's sounds peak at 0.3 .. 0.55 of full scale
SILENT_PEAK = 0.002


def peak(stats):
    return max(abs(stats.get("Maximum amplitude", 0.0)), abs(stats.get("Minimum amplitude", 0.0)))


def seconds_of(path):
    with wave.open(path, "rb") as w:
        return w.getnframes() / w.getframerate()


# Every sound of the theme as a file: the format the player and the classic sound services read,
# a length and a level a player hears, and no click at either end.
RATE, CHANNELS, WIDTH = 22050, 1, 2
LENGTH = (0.2, 2.5)          # seconds
PEAK = (0.25, 0.9)           # of full scale: heard, never clipped
MIN_RMS = 0.02
EDGE = 0.005                 # the first and last samples, and the last 10 ms, stay below this
ONSET = 0.15                 # the first millisecond rises no higher than this
PLAYED = "remove.wav"        # the one sound played through the program's own player


def samples(path):
    with wave.open(path, "rb") as w:
        params = (w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getcomptype())
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return params, [v / 32768.0 for v in data]


def sound_faults(path):
    """What is wrong with one theme sound as a file, as a list of texts."""
    name = os.path.basename(path)
    try:
        params, x = samples(path)
    except (wave.Error, EOFError, OSError) as e:
        return ["%s: not a PCM WAV file (%s)" % (name, e)]
    if params != (RATE, CHANNELS, WIDTH, "NONE"):
        return ["%s: %d Hz, %d channel(s), %d bytes a sample, %s; expected %d Hz mono 16-bit PCM"
                % ((name,) + params + (RATE,))]
    faults = []
    seconds = len(x) / RATE
    if not LENGTH[0] <= seconds <= LENGTH[1]:
        faults.append("%s: %.2f s long, expected %.1f .. %.1f s" % ((name, seconds) + LENGTH))
    if not x:
        return faults
    peak = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    if not PEAK[0] <= peak <= PEAK[1]:
        faults.append("%s: peak %.3f of full scale, expected %.2f .. %.2f" % ((name, peak) + PEAK))
    if rms < MIN_RMS:
        faults.append("%s: RMS %.4f, too quiet to hear (at least %.2f)" % (name, rms, MIN_RMS))
    ms = RATE // 1000
    if abs(x[0]) > EDGE or max(abs(v) for v in x[:ms]) > ONSET:
        faults.append("%s: starts with a click (first sample %.4f, first ms up to %.3f)"
                      % (name, x[0], max(abs(v) for v in x[:ms])))
    if max(abs(v) for v in x[-10 * ms:]) > EDGE:
        faults.append("%s: does not fade out (last 10 ms up to %.4f)" % (name, max(abs(v) for v in x[-10 * ms:])))
    return faults


def test_files(binary):
    folder = os.path.dirname(os.path.abspath(binary))
    theme = h.read_ini(os.path.join(folder, "Mavrin.ini"))
    named = sorted(set(theme["Sound"].values()))
    h.check(len(named) == 19, "the theme names %d sounds, expected 19: %s" % (len(named), named))
    sounds = sorted(glob.glob(os.path.join(folder, "theme", "*.wav")))
    h.check(len(sounds) == 23, "the build's program folder holds %d theme sounds, expected 23" % len(sounds))
    missing = [n for n in named if not os.path.isfile(os.path.join(folder, n))]
    h.check(not missing, "sounds the theme names but does not ship: %s" % missing)
    faults = [f for path in sounds for f in sound_faults(path)]
    h.check(not faults, "theme sounds at fault:\n  " + "\n  ".join(faults))


def test_player(binary, driver):
    path = os.path.join(os.path.dirname(os.path.abspath(binary)), "theme", PLAYED)
    h.check(os.path.isfile(path), "the build's program folder lacks theme/%s" % PLAYED)
    with h.Session("theme_player", binary, audio=True) as s:
        player = subprocess.Popen([driver], env=s.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=open(os.path.join(s.tmp, "sounddriver.log"), "wb"), text=True,
                                  start_new_session=True, preexec_fn=h._die_with_parent)
        s.procs.append(("sounddriver", player))
        rec = h.Recorder(s, os.path.join(s.tmp, "theme-" + PLAYED))
        asked_at = rec.recorded()
        player.stdin.write(path + "\n")
        player.stdin.flush()
        answer = player.stdout.readline().strip()
        h.check(answer == "done " + path, "the player answered %r for %s:\n%s"
                % (answer, PLAYED, s.log_text("sounddriver")))
        rec.wait_recorded(asked_at + seconds_of(path) + 0.3)
        stats = rec.stop()
        h.check(peak(stats) >= HEARD_PEAK, "%s was not heard through the player: %s" % (PLAYED, stats))
        # The file peaks at 0.5 of full scale; the player must not clip it or play it twice as long.
        h.check(peak(stats) <= 0.95, "%s was played clipped: %s" % (PLAYED, stats))


def emptied_cells(img, board, background):
    return [i for i in range(board.side * board.side) if img.px(*board.sample_point(i)) in background]


def listen(s, label, action, seconds):
    """Records what the program plays during action and the given seconds after it."""
    rec = h.Recorder(s, os.path.join(s.tmp, label + ".wav"))
    rec.wait_recorded(0.5)
    action()
    done_at = rec.recorded()
    rec.wait_recorded(done_at + seconds)
    return rec.stop()


def test_game(binary):
    build = os.path.dirname(os.path.abspath(binary))
    for name in ("Mavrin.ini", "QelWin32.ini", "theme"):
        h.check(os.path.exists(os.path.join(build, name)), "the build did not lay out %s beside the program" % name)
    h.check(h.read_ini(os.path.join(build, "QelWin32.ini"))["Mavrin"].get("Config") == "Mavrin.ini",
            "the build's QelWin32.ini does not name Mavrin.ini")
    theme = h.read_ini(os.path.join(build, "Mavrin.ini"))
    piece_names = [theme["Icon"]["Icon_%d" % t] for t in range(1, 8)]
    _, _, background = h.bmp_colours(os.path.join(build, theme["Bmp"]["Bmp_1"]))
    rgb = [h.bgr_to_rgb(v) for v in PALE]

    with h.Session("theme_game", binary, audio=True) as s:
        # The theme as laid out; the options file fresh, as the build lays it out (a player may
        # have changed the build's own since).
        shutil.copy2(os.path.join(build, "Mavrin.ini"), s.prog_dir)
        shutil.copytree(os.path.join(build, "theme"), os.path.join(s.prog_dir, "theme"))
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])

        # Started from another folder: the theme's relative names still lead to its files.
        s.start_program(cwd=s.home)
        wid = s.wait_window(h.TITLE_RE)
        # 環境設定(&O) → 前借り(&F): the queen may be picked on credit.
        s.options_menu(wid, "f")
        s.click_start(wid)
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")

        qx, qy = board.centre(QUEEN)
        want = "Mavrin V3.0 - %s / %s -" % (piece_names[0], COLOUR_NAMES[rgb.index(cells[QUEEN])])

        def titled():
            s.xdotool("mousemove", "--sync", qx + 1, qy)
            s.xdotool("mousemove", "--sync", qx, qy)
            return s.window_name(wid) == want
        h.wait_until("the title %r over the queen (it reads %r)" % (want, s.window_name(wid)), titled, 10, 0.5)

        quiet = listen(s, "quiet", lambda: None, 1.5)
        h.check(peak(quiet) < SILENT_PEAK, "not silent before the first move: %s" % quiet)
        picked = listen(s, "pick", lambda: s.click(qx, qy, button=3), 1.5)
        h.check(peak(picked) >= HEARD_PEAK, "picking the queen played no sound: %s" % picked)
        s.click(qx, qy, button=3)   # the choice is cancelled

        side = board.side
        pair = next((i for i in range(side * side)
                     if (i % side < side - 1 and cells[i] == cells[i + 1])
                     or (i + side < side * side and cells[i] == cells[i + side])), None)
        h.check(pair is not None, "the dealt board holds no group of two")
        removed = listen(s, "removal", lambda: s.click(*board.centre(pair), double=True), 2.0)
        h.check(peak(removed) >= HEARD_PEAK, "removing a group played no sound: %s" % removed)

        s.poll_screen("after-removal", lambda shot: len(emptied_cells(shot, board, background)) >= 2,
                      what="at least two emptied squares showing the theme's background")

        s.exit_by_menu(wid)
        rc = s.wait_exit()
        h.check(rc == 0, "the program ended with status %d" % rc)


def test(binary, case, *rest):
    if case == "files":
        test_files(binary)
    elif case == "player":
        test_player(binary, *rest)
    elif case == "game":
        test_game(binary)
    else:
        raise h.TestFailure("unknown case %r, expected files, player or game" % case)


if __name__ == "__main__":
    sys.exit(h.main(test))
