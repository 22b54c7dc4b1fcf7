#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what building, running and testing the viewer need on Debian 12 or 13; asks for root (sudo) only
# when something is missing. Ends with one line saying what it found and what it installed.
#
#   tools/install-deps.sh [--fonts] [--windows] [--debian13]
#
#   --fonts     also what the face generator, tools/fonts/make-fonts.py, reads and runs with
#   --windows   also the Windows cross-build (tools/windows/build.sh) and its tests: MinGW-w64, Ninja, Wine, pefile
#   --debian13  also what tools/debian13/run-suite.sh makes its Debian 13 root with: debootstrap
set -euo pipefail

packages=(
  # build; git gives the commit's time stamp and tells reuse which files are the tree's
  cmake g++ make qt6-base-dev libfontconfig-dev git
  # the desktop underneath: the session bus looked at before Qt's bridge uses it, the window's hints to X11
  libdbus-1-dev libxcb1-dev
  # pictures decoded row by row (without it, Qt's whole-picture reader stands in)
  libpng-dev
  # the frame packed ready to paint (a Windows build asked to carry it compiles lz4's source package instead)
  liblz4-dev
  # the calligraphic face that the picture generator sets the window icon's title in
  fonts-hosny-amiri
  # the viewer in a virtual display, and the end-to-end tests
  xvfb openbox xdotool x11-utils python3-xlib python3-pil
  # the accessibility test: a private D-Bus session, the AT-SPI bus and its Python bindings
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # the screen reader test: Orca itself, speaking through speech-dispatcher and espeak-ng, its debug output
  # through a pseudo-terminal (script), its Insert modifier set up with xkbcomp
  orca speech-dispatcher speech-dispatcher-espeak-ng bsdutils x11-xkb-utils
  # a Wayland session beside the X display: a headless compositor and Qt's Wayland plugin
  weston qt6-wayland
  # the window fuzz test (Qt's platform-event interface), the strace and leak checks of a full run
  qt6-base-private-dev strace valgrind
  # checks of the Windows resources, the desktop entry, the AppStream data and the Debian package
  binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev
  # the Windows release's notices, checked on Linux too: MinGW-w64's runtime and its Debian copyright file
  mingw-w64-x86-64-dev
  # the package's copyright file (read from Debian's own), and Debian's checks of the package and the source tree
  python3-debian lintian devscripts reuse
  # two builds of the package compared: a second language for the second builder, and diffoscope's report
  locales diffoscope-minimal
)
# Optional groups, one flag each.
fonts_packages=(fonts-liberation2 fonts-noto-core fonts-freefarsi python3-fonttools)
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build dpkg-dev wine wine64 python3-pefile)
debian13_packages=(debootstrap)

usage() { sed -n 's/^#   /  /p' "$0"; }

groups=()
for arg in "$@"; do
  case $arg in
    --fonts) packages+=("${fonts_packages[@]}") groups+=(fonts) ;;
    --windows) packages+=("${windows_packages[@]}") groups+=(windows) ;;
    --debian13) packages+=("${debian13_packages[@]}") groups+=(debian13) ;;
    -h | --help) usage; exit 0 ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; usage >&2; exit 2 ;;
  esac
done
what="the build, the viewer and the tests${groups[*]:+ (and: ${groups[*]})}"

# The second builder of the reproducibility test speaks French.
need_locale() { ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ((${#missing[@]} == 0)); then
  if need_locale; then "${as_root[@]}" localedef -i fr_FR -f UTF-8 fr_FR.UTF-8; fi
  echo "install-deps.sh: all ${#packages[@]} packages for $what are installed"
  exit 0
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
  >/dev/null
if need_locale; then "${as_root[@]}" localedef -i fr_FR -f UTF-8 fr_FR.UTF-8; fi
echo "install-deps.sh: installed ${missing[*]}; all ${#packages[@]} packages for $what are in place"
