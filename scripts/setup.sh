#!/usr/bin/env bash
# Installs what building, running and testing Mavrin needs on Debian, only what is missing.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins qt6-translations-l10n
  libqt6svg6 libqt6multimedia6 gstreamer1.0-plugins-base
  libwmf-dev libseccomp-dev libfontconfig-dev fonts-urw-base35 libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-ipafont-gothic fonts-dejavu-core
  # Pictures with text in other scripts, for the tests of the decoder's fonts.
  fonts-noto-color-emoji fonts-lohit-deva fonts-tlwg-garuda-otf
  xvfb xauth xdotool imagemagick x11-utils openbox
  pulseaudio pulseaudio-utils sox python3
  desktop-file-utils dpkg-dev file fontconfig
  libasan8 libubsan1 libxcb1-dev
  # A Wayland session: Qt's Wayland plug-in, and weston with XWayland for its system test.
  qt6-wayland weston xwayland
  # The statistics chart's module: Qt Charts, whose CMake package needs Qt's OpenGL one.
  qt6-charts-dev libqt6charts6 libqt6opengl6-dev
)
# make fuzz needs clang with its libFuzzer and sanitizer runtimes as well.
if [ "${1:-}" = "--fuzz" ]; then pkgs+=(clang libclang-rt-14-dev); fi
# make deb checks the package, its software-centre entry and its manual page.
if [ "${1:-}" = "--deb" ]; then pkgs+=(lintian appstream man-db groff-base gzip binutils); fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
