#!/usr/bin/env bash
# Packs the release tree (BUILD, build/ by default) as a Debian package and checks it: the
# manual page with man's warnings, the software-centre entry with appstreamcli, the menu entry
# with desktop-file-validate, and the package with lintian. An error in any of them fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bash scripts/setup.sh --deb
rm -f "$build"/mavrin_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/mavrin_*.deb)

echo "== man --warnings packaging/mavrin.6"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z packaging/mavrin.6 2>&1 >/dev/null)
if [ -n "$warnings" ]; then echo "$warnings"; exit 1; fi

echo "== appstreamcli validate packaging/mavrin.metainfo.xml"
# The component keeps the menu entry's plain id, mavrin, until the program has a domain of its
# own to name it by: that one warning is shown as a note; any other warning or error fails.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info packaging/mavrin.metainfo.xml

echo "== desktop-file-validate packaging/mavrin.desktop"
desktop-file-validate packaging/mavrin.desktop

echo "== lintian $deb"
lintian --fail-on error --display-info "$deb"

echo "== $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Package Version Installed-Size Depends
