# The files a program folder starts with: the default theme as shipped (sounds, names, background),
# laid out beside the built program without replacing a player's files, and installed by make install.
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

SOUND_KEYS = (["Snd_1%d" % t for t in range(1, 8)] + ["Snd_2%d" % t for t in range(1, 8)]
              + ["Snd_%d" % n for n in range(3, 8)])
# The finishing fanfares may ring longer than the sounds of single moves.
LONG_SOUNDS = {"clear.wav": 2.0, "puzzle_complete.wav": 2.0}
PUZZLE_SOUNDS = ["puzzle_start.wav", "puzzle_four_home.wav", "puzzle_three_left.wav", "puzzle_complete.wav"]

# Tile colours as 0x00BBGGRR: both built-in palettes and the sixteen classic colours players pick.
TILE_COLOURS = ([0x0000FF, 0xFF0000, 0xFFFFFF, 0xC0C0C0, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF,
                 0x8080FF, 0xFF8080, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF80FF]
                + [0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080])
MIN_COLOUR_DISTANCE = 100  # in RGB steps: far enough that an empty cell never reads as a square


def shipped_files(folder):
    """Relative names of the files under folder, version-control files left out."""
    out = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        out += [os.path.relpath(os.path.join(root, f), folder) for f in files if not f.startswith(".")]
    return sorted(out)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check_sound(path):
    name = os.path.basename(path)
    with wave.open(path, "rb") as w:
        h.check(w.getcomptype() == "NONE", "%s is not PCM" % name)
        h.check(w.getsampwidth() == 2 and w.getnchannels() == 1, "%s is not 16-bit mono" % name)
        h.check(w.getframerate() in (22050, 44100), "%s: rate %d" % (name, w.getframerate()))
        frames = w.readframes(w.getnframes())
        seconds = w.getnframes() / w.getframerate()
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    h.check(0.05 <= seconds < LONG_SOUNDS.get(name, 1.0), "%s lasts %.2f s" % (name, seconds))
    peak = max(abs(v) for v in samples)
    h.check(3000 <= peak < 32000, "%s: peak %d (silent or clipped)" % (name, peak))
    # Starts at silence and fades out, so nothing clicks; then stays silent for a while, so a
    # player that closes its stream as soon as the last sample is handed over cuts no sound.
    rate = len(samples) / seconds
    h.check(max(abs(v) for v in samples[:2]) < 300, "%s starts with a jump" % name)
    last = max(i for i, v in enumerate(samples) if abs(v) > 2)
    h.check(max(abs(v) for v in samples[max(0, last - int(0.002 * rate)):last + 1]) < 300,
            "%s stops without fading out" % name)
    h.check(len(samples) - 1 - last >= 0.15 * rate, "%s ends with only %.3f s of silence"
            % (name, (len(samples) - 1 - last) / rate))


def test_theme(source, build, cmake):
    folder = os.path.join(source, "assets", "programfolder")
    shared = h.read_ini(os.path.join(folder, "QelWin32.ini"))
    h.check(shared == {"Mavrin": {"Config": "Mavrin.ini"}}, "QelWin32.ini holds %s" % shared)
    ini = h.read_ini(os.path.join(folder, "Mavrin.ini"))   # CP932 with CRLF lines, or it fails here

    named = set()
    for key in SOUND_KEYS:
        value = ini.get("Sound", {}).get(key, "")
        h.check(value.startswith("theme/"), "[Sound] %s = %r: not a sound of the theme folder" % (key, value))
        path = os.path.join(folder, value)
        h.check(os.path.isfile(path), "[Sound] %s names %s, which is not shipped" % (key, value))
        named.add(value)
    h.check(len(named) == len(SOUND_KEYS), "two sound keys name the same file: %s" % sorted(named))
    wavs = [f for f in shipped_files(folder) if f.endswith(".wav")]
    h.check(set(wavs) == named | {"theme/" + n for n in PUZZLE_SOUNDS},
            "shipped sounds %s differ from the named ones and the puzzle's" % sorted(set(wavs) ^ named))
    for f in wavs:
        check_sound(os.path.join(folder, f))

    names = [ini.get("Icon", {}).get("Icon_%d" % t, "") for t in range(1, 8)]
    for t, name in enumerate(names, 1):
        # One or two wide characters: the squares' name view shows the first two.
        h.check(1 <= len(name) <= 2 and all(ord(c) > 0x3000 for c in name),
                "Icon_%d = %r is not a short Japanese name" % (t, name))
    h.check(len(set(names)) == 7 and len({n[0] for n in names}) == 7,
            "the piece names are not told apart by their first character: %s" % names)

    background = ini.get("Bmp", {}).get("Bmp_1", "")
    h.check(background.startswith("theme/"), "[Bmp] Bmp_1 = %r" % background)
    width, height, colours = h.bmp_colours(os.path.join(folder, background))
    h.check(width >= 128 and height >= 128, "the background is only %d x %d" % (width, height))
    for c in colours:
        nearest = min(TILE_COLOURS, key=lambda v: sum((a - b) ** 2 for a, b in zip(c, h.bgr_to_rgb(v))))
        distance = sum((a - b) ** 2 for a, b in zip(c, h.bgr_to_rgb(nearest))) ** 0.5
        h.check(distance >= MIN_COLOUR_DISTANCE, "background colour %s is close to the tile colour %s"
                % (c, h.bgr_to_rgb(nearest)))
    spread = [max(c[i] for c in colours) - min(c[i] for c in colours) for i in range(3)]
    h.check(max(spread) <= 16, "the background is not calm: its channels span %s levels" % spread)


def test_layout(source, build, cmake):
    folder = os.path.join(source, "assets", "programfolder")
    script = os.path.join(source, "packaging", "lay_out_program_folder.cmake")
    shipped = shipped_files(folder)
    # The build has laid out its own program folder.
    missing = [f for f in shipped if not os.path.isfile(os.path.join(build, f))]
    h.check(not missing, "the build's program folder lacks %s" % missing)

    with tempfile.TemporaryDirectory(prefix="mavrin-layout-") as tmp:
        prog = os.path.join(tmp, "prog")
        own = {"Mavrin.ini": b"[Icon]\r\nIcon_1=mine\r\n", "QelWin32.ini": b"[Mavrin]\r\nO_Mode=2\r\n",
               "theme/remove.wav": b"my own sound"}
        for name, data in own.items():
            os.makedirs(os.path.dirname(os.path.join(prog, name)), exist_ok=True)
            with open(os.path.join(prog, name), "wb") as f:
                f.write(data)
        os.chmod(os.path.join(prog, "QelWin32.ini"), 0o444)   # a read-only one is kept too

        def lay_out():
            res = subprocess.run([cmake, "-DFROM=" + folder, "-DTO=" + prog, "-P", script],
                                 capture_output=True, text=True, timeout=60)
            h.check(res.returncode == 0, "the layout failed: %s" % res.stderr)
        lay_out()
        for name, data in own.items():
            h.check(read_bytes(os.path.join(prog, name)) == data, "the layout replaced the player's %s" % name)
        for name in set(shipped) - set(own):
            h.check(read_bytes(os.path.join(prog, name)) == read_bytes(os.path.join(folder, name)),
                    "the layout did not lay out %s" % name)
        h.check(shipped_files(prog) == shipped, "the program folder holds %s" % shipped_files(prog))
        # A file the player removed comes back at the next build; nothing else changes.
        os.remove(os.path.join(prog, "theme", "fall.wav"))
        lay_out()
        h.check(read_bytes(os.path.join(prog, "theme", "fall.wav")) == read_bytes(os.path.join(folder, "theme", "fall.wav")),
                "a removed theme file was not laid out again")
        for name, data in own.items():
            h.check(read_bytes(os.path.join(prog, name)) == data, "a second layout replaced %s" % name)


def test_install(source, build, cmake):
    folder = os.path.join(source, "assets", "programfolder")
    with tempfile.TemporaryDirectory(prefix="mavrin-install-") as dest:
        env = dict(os.environ, DESTDIR=dest)
        res = subprocess.run([cmake, "--install", build, "--prefix", "/opt/mavrin-test"], env=env,
                             capture_output=True, text=True, timeout=120)
        h.check(res.returncode == 0, "cmake --install failed: %s" % res.stderr)
        root = os.path.join(dest, "opt", "mavrin-test")
        program = os.path.join(root, "bin", "mavrin")
        h.check(os.path.isfile(program) and os.stat(program).st_mode & stat.S_IXOTH,
                "bin/mavrin is not installed as a program")
        h.check(read_bytes(os.path.join(root, "share", "icons", "hicolor", "scalable", "apps", "mavrin.svg"))
                == read_bytes(os.path.join(source, "assets", "img", "icon.svg")), "the icon is not installed")
        desktop = os.path.join(root, "share", "applications", "mavrin.desktop")
        h.check(os.path.isfile(desktop), "the menu entry is not installed")
        entry = dict(line.split("=", 1) for line in open(desktop, encoding="utf-8").read().splitlines() if "=" in line)
        for key, want in (("Exec", "mavrin"), ("Icon", "mavrin"), ("Categories", "Game;LogicGame;")):
            h.check(entry.get(key) == want, "the menu entry's %s is %r" % (key, entry.get(key)))
        h.check(entry.get("Name") and entry.get("Name[ja]"), "the menu entry lacks its English or Japanese name")
        validate = shutil.which("desktop-file-validate")
        h.check(validate, "desktop-file-validate is not installed (scripts/setup.sh installs it)")
        res = subprocess.run([validate, desktop], capture_output=True, text=True)
        h.check(res.returncode == 0 and not res.stdout.strip(), "the menu entry is not valid: %s" % res.stdout)
        share = os.path.join(root, "share", "mavrin")
        h.check(shipped_files(share) == shipped_files(folder),
                "share/mavrin holds %s" % shipped_files(share))
        for name in shipped_files(folder):
            h.check(read_bytes(os.path.join(share, name)) == read_bytes(os.path.join(folder, name)),
                    "share/mavrin/%s differs from the shipped file" % name)


CASES = {"theme": test_theme, "layout": test_layout, "install": test_install}


def test(source, build, cmake, case):
    h.check(case in CASES, "unknown case %r, expected one of %s" % (case, sorted(CASES)))
    CASES[case](source, build, cmake)


if __name__ == "__main__":
    sys.exit(h.main(test))
