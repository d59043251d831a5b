# The Debian package, as make deb packs it, made here from this tree with CPack and unpacked into a
# scratch root: the layout Debian expects (the program in /usr/games, nothing else where a player's
# PATH looks), every file listed in its checksums, dependencies that cover every library the
# program, its modules and its decoding helper link and what they load at run time, no maintainer
# script that could touch a player's files, and the unpacked program treating itself as installed.
#   package_test.py <cpack> <build tree> <source tree>
import glob
import gzip
import hashlib
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

SKIP = 77
MODULES = ("libmavrin_sound.so", "libmavrin_wmf.so", "libmavrin_chart.so", "mavrin-decode")


class Failure(Exception):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def run(argv, **kw):
    res = subprocess.run(argv, capture_output=True, text=True, timeout=kw.pop("timeout", 240), **kw)
    check(res.returncode == 0, "%s failed (%d):\n%s%s" % (" ".join(argv), res.returncode, res.stdout, res.stderr))
    return res.stdout


def files_under(root):
    out = set()
    for folder, _, files in os.walk(root):
        out |= {os.path.relpath(os.path.join(folder, f), root) for f in files}
    return out


def snapshot(root):
    """{relative name: (size, mtime)} of every file and folder under root."""
    out = {}
    for folder, dirs, files in os.walk(root):
        for n in dirs + files:
            p = os.path.join(folder, n)
            st = os.lstat(p)
            out[os.path.relpath(p, root)] = (st.st_size, st.st_mtime_ns)
    return out


def owners(*paths):
    """The packages dpkg says any of these files of this system belongs to."""
    res = subprocess.run(["dpkg", "-S"] + list(paths), capture_output=True, text=True)
    names = set()
    for line in res.stdout.splitlines():
        for path in paths:
            if line.endswith(": " + path):
                names |= {n.strip().split(":")[0] for n in line[: -len(": " + path)].split(",")}
    return names


def depends_groups(field):
    """Depends as a list of alternative groups, each a set of package names without versions."""
    return [{re.sub(r"[\s(:].*", "", alt.strip()) for alt in group.split("|")} for group in field.split(",") if group.strip()]


def needed_paths(elf):
    """The libraries elf links itself (not those its libraries bring), resolved on this system."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run(["readelf", "-d", elf]))
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", elf]), re.M))
    check(needed and set(needed) <= set(resolved), "%s links %s, of which ldd finds %s" % (elf, needed, resolved))
    return [resolved[n] for n in needed]


def expected_layout(source):
    theme = os.path.join(source, "assets", "programfolder")
    shipped = {os.path.join("usr/share/mavrin", f) for f in files_under(theme)
               if not any(part.startswith(".") for part in f.split(os.sep))}
    return shipped | {os.path.join("usr/lib/mavrin", m) for m in MODULES} | {
        "usr/games/mavrin",
        "usr/share/applications/mavrin.desktop",
        "usr/share/icons/hicolor/scalable/apps/mavrin.svg",
        "usr/share/metainfo/mavrin.metainfo.xml",
        "usr/share/man/man6/mavrin.6.gz",
        "usr/share/doc/mavrin/copyright",
        "usr/share/doc/mavrin/changelog.gz",
        "usr/share/lintian/overrides/mavrin",
    }


def check_layout(root, source):
    got = files_under(root)
    want = expected_layout(source)
    check(got == want, "the package holds %s more and lacks %s" % (sorted(got - want), sorted(want - got)))
    games = os.path.join(root, "usr", "games")
    for name in ("usr/games/mavrin", "usr/lib/mavrin/mavrin-decode"):
        check(os.stat(os.path.join(root, name)).st_mode & 0o111 == 0o111, "%s is not executable by everyone" % name)
    entry = dict(line.split("=", 1) for line in open(os.path.join(root, "usr/share/applications/mavrin.desktop"),
                                                     encoding="utf-8").read().splitlines() if "=" in line)
    check(os.path.isfile(os.path.join(games, entry["Exec"].split()[0])), "the menu entry's command is not in /usr/games")
    check(os.path.isfile(os.path.join(root, "usr/share/icons/hicolor/scalable/apps", entry["Icon"] + ".svg")),
          "the menu entry's icon is not in the package")
    meta = ET.parse(os.path.join(root, "usr/share/metainfo/mavrin.metainfo.xml")).getroot()
    check(meta.findtext("id") + ".metainfo.xml" == "mavrin.metainfo.xml", "the metainfo file is not named by its id")
    check([e.text for e in meta.findall("launchable[@type='desktop-id']")] == ["mavrin.desktop"],
          "the metainfo does not launch the menu entry mavrin.desktop")
    # Its screenshot is one of ours, kept with the packaging, at the size the entry gives.
    for image in meta.findall("screenshots/screenshot/image"):
        shot = os.path.join(source, "packaging", "screenshots", os.path.basename(image.text))
        check(os.path.isfile(shot), "the screenshot %s is not in packaging/screenshots" % image.text)
        with open(shot, "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % shot)
        check(struct.unpack(">II", head[16:24]) == (int(image.get("width")), int(image.get("height"))),
              "%s is not %sx%s" % (shot, image.get("width"), image.get("height")))
    with gzip.open(os.path.join(root, "usr/share/man/man6/mavrin.6.gz"), "rt", encoding="utf-8") as f:
        check(re.search(r"^\.TH MAVRIN 6 ", f.read(), re.M), "the manual page is not mavrin(6)")


def check_checksums(root, control):
    listed = {}
    for line in open(os.path.join(control, "md5sums"), encoding="utf-8"):
        digest, name = line.rstrip("\n").split("  ", 1)
        listed[name] = digest
    check(set(listed) == files_under(root), "md5sums lists %s, the package holds %s" % (sorted(listed), sorted(files_under(root))))
    for name, digest in listed.items():
        with open(os.path.join(root, name), "rb") as f:
            check(hashlib.md5(f.read()).hexdigest() == digest, "%s does not match its checksum" % name)


def check_scripts(control):
    # Nothing in /etc to keep, and no script that could remove more than the package's files.
    present = set(os.listdir(control))
    check(not present & {"conffiles", "preinst", "prerm"}, "the package has %s" % sorted(present))
    for script in present & {"postinst", "postrm"}:
        lines = [line.strip() for line in open(os.path.join(control, script), encoding="utf-8")]
        commands = [line for line in lines if line and not line.startswith("#") and not re.match(
            r"^(set -e|if \[ \"\$1\" = \"\w+\" \]; then|fi)$", line)]
        check(set(commands) <= {"ldconfig"}, "%s runs %s" % (script, commands))


def check_depends(root, depends):
    groups = depends_groups(depends)
    names = set().union(*groups)
    # Every library the program, the modules and the helper link belongs to a package it depends on.
    linked = {}
    for elf in [os.path.join(root, "usr/games/mavrin")] + [os.path.join(root, "usr/lib/mavrin", m) for m in MODULES]:
        for lib in needed_paths(elf):
            # With /lib merged into /usr/lib, dpkg may know a library by either name.
            found = owners(lib, os.path.realpath(lib), "/usr" + lib)
            check(found, "no package owns %s, linked by %s" % (lib, os.path.basename(elf)))
            linked[lib] = found
            check(found & names, "%s links %s of %s, which the package does not depend on (%s)"
                  % (os.path.basename(elf), lib, sorted(found), depends))
    for name in ("libwmf", "libQt6Multimedia", "libQt6Charts"):
        check(any(os.path.basename(lib).startswith(name) for lib in linked), "no module links %s" % name)

    # What is loaded without being linked: Qt's SVG picture reader, Qt's Japanese texts, the
    # fonts libwmf draws text with (from the folder it names), and a Japanese font.
    svg = glob.glob("/usr/lib/*/qt6/plugins/imageformats/libqsvg.so")
    check(svg, "Qt's SVG reader is not on this system (scripts/setup.sh installs it)")
    check(owners(svg[0]) & names, "the package does not depend on Qt's SVG reader (%s)" % sorted(owners(svg[0])))
    # Qt's Wayland plug-in: in a Wayland session the windows are the compositor's own (placed
    # whole as they grow), not XWayland's.
    wayland = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")
    check(wayland, "Qt's Wayland plug-in is not on this system (scripts/setup.sh installs it)")
    check(owners(wayland[0]) & names,
          "the package does not depend on Qt's Wayland plug-in (%s)" % sorted(owners(wayland[0])))
    # Qt's own texts in Japanese.
    qm = glob.glob("/usr/share/qt6/translations/qtbase_ja.qm")
    check(qm, "Qt's Japanese translations are not on this system (scripts/setup.sh installs them)")
    check(owners(qm[0]) & names, "the package does not depend on Qt's Japanese translations (%s)" % sorted(owners(qm[0])))
    wmf = [lib for lib in linked if os.path.basename(lib).startswith("libwmf-")][0]
    with open(os.path.realpath(wmf), "rb") as f:
        data = f.read()
    fonts = [os.path.join(d.decode(), n.decode()) for d in set(re.findall(rb"/usr/share/fonts/[\w/.+-]+", data))
             for n in set(re.findall(rb"[\w-]+\.t1", data))]
    fonts = [f for f in fonts if os.path.isfile(f)]
    check(fonts, "libwmf's fonts are not on this system (scripts/setup.sh installs them)")
    found = owners(*fonts)
    check(found & names, "the package does not depend on libwmf's fonts %s (%s)" % (fonts, sorted(found)))
    japanese = owners(*run(["fc-list", "-f", "%{file}\\n", ":lang=ja"]).splitlines())
    check(any(g <= japanese for g in groups),
          "no dependency is a Japanese font alone (installed here by %s): %s" % (sorted(japanese), depends))


def check_installed_run(root):
    # Started from the unpacked /usr/games, the program knows it is installed: it lays the theme
    # out in the per-user folder and writes nothing beside itself.
    before = snapshot(root)
    with tempfile.TemporaryDirectory(prefix="mavrin-pkg-home-") as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="offscreen")
        user = os.path.join(home, "data", "Qel Tools", "Mavrin")
        log = open(os.path.join(home, "log"), "w+")
        proc = subprocess.Popen([os.path.join(root, "usr/games/mavrin")], cwd=home, env=env, stdout=log, stderr=log)
        try:
            deadline = time.monotonic() + 60
            theme = files_under(os.path.join(root, "usr/share/mavrin"))
            while not (os.path.isdir(user) and theme <= files_under(user)):
                if proc.poll() is not None:
                    log.seek(0)
                    raise Failure("the unpacked program stopped (%d):\n%s" % (proc.returncode, log.read()))
                check(time.monotonic() < deadline, "the unpacked program did not lay its theme out in %s" % user)
                time.sleep(0.2)
        finally:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
    check(snapshot(root) == before, "the program wrote into its install: %s"
          % sorted(set(snapshot(root).items()) ^ set(before.items())))


def test(cpack, build, source):
    for tool in ("dpkg-deb", "dpkg-shlibdeps", "fc-list", "ldd", "readelf"):
        if not any(os.access(os.path.join(p, tool), os.X_OK) for p in os.environ.get("PATH", "").split(":")):
            raise Failure("%s is missing (scripts/setup.sh installs it)" % tool)
    with tempfile.TemporaryDirectory(prefix="mavrin-deb-") as work:
        run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", os.path.join(work, "out")])
        debs = glob.glob(os.path.join(work, "out", "mavrin_*.deb"))
        check(len(debs) == 1, "cpack made %s" % debs)
        root, control = os.path.join(work, "root"), os.path.join(work, "control")
        run(["dpkg-deb", "-x", debs[0], root])
        run(["dpkg-deb", "-e", debs[0], control])
        fields = run(["dpkg-deb", "-f", debs[0], "Package", "Section", "Depends"])
        check(re.search(r"^Package: mavrin$", fields, re.M) and re.search(r"^Section: games$", fields, re.M),
              "the package is not mavrin in games:\n%s" % fields)
        check_layout(root, source)
        check_checksums(root, control)
        check_scripts(control)
        check_depends(root, re.search(r"^Depends: (.*)$", fields, re.M).group(1))
        check_installed_run(root)


if __name__ == "__main__":
    try:
        test(*sys.argv[1:4])
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        sys.exit(1)
    print("passed")
