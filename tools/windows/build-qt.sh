#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt for Windows once, from Debian's own qt6-base source, into a cache folder outside the work tree, and
# prints that folder. A folder already built for the same source version and options is reused.
#
#   tools/windows/build-qt.sh            # the folder: $ZORVANE_WINDOWS_CACHE, else ~/.cache/zorvane-help
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "build-qt.sh: $*" >&2; }
# Whatever fails below, the last line says which step it was.
trap 'say "failed (exit $?) at line $LINENO: $BASH_COMMAND"' ERR

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # host tools and target libraries must match
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DFEATURE_optimize_size=ON
  # Lets the viewer's link drop every function and datum it never reaches.
  "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
  "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  # Debian's moc, rcc and uic serve as the host tools.
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Everything the executable carries is bundled; nothing is looked for at run time.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF
  # Debian's source drops the bundled tablet header the Windows plugin includes.
  -DFEATURE_tabletevent=OFF
  # The Windows plugin does not compile with either on; the viewer paints with the raster engine anyway.
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  # direct2d stays on: without it the DirectWrite font database is not built and the link fails. Only the
  # Direct2D platform plugin, which nothing loads, goes.
  -DFEATURE_direct2d1_1=OFF
  # Widgets, dialogs and document formats no class of the viewer reaches (QMainWindow stays: Qt 6.4 does not build
  # without its tool bar, nor the Vista style without the input dialog).
  -DFEATURE_style_stylesheet=OFF -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF
  -DFEATURE_calendarwidget=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_textbrowser=OFF -DFEATURE_splashscreen=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_toolbox=OFF
  -DFEATURE_undoview=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_listwidget=OFF
  -DFEATURE_treewidget=OFF -DFEATURE_tablewidget=OFF -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF
  -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF -DFEATURE_progressdialog=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
  -DFEATURE_pdf=OFF -DFEATURE_imageformat_ppm=OFF
)
# The toolchain file counts by what it says to CMake, not by its comments.
stamp=$(printf '%s\n' "$version" "${options[@]}" "$(grep -v '^ *#' "$here/mingw-w64.cmake")" | sha256sum | cut -c1-12)
cache=${ZORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-help}
prefix=$cache/qt-${version%%+*}-mingw-$stamp

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$stamp
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
fetch() { apt-get source --download-only "qt6-base=$version" >"$work/apt-source.log" 2>&1; }
if ! fetch; then
  if ! grep -q "deb-src\|Unable to find a source package" "$work/apt-source.log"; then
    say "apt-get source qt6-base=$version failed:"
    cat "$work/apt-source.log" >&2
    exit 1
  fi
  # No source lines yet: add them for the archive the binaries come from.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    list=/etc/apt/sources.list.d/zorvane-deb-src.sources
    lines=$(sed -n 's/^Types: deb$/Types: deb-src/;/^Types:\|^URIs:\|^Suites:\|^Components:\|^Signed-By:\|^$/p' \
      /etc/apt/sources.list.d/debian.sources)
  else
    list=/etc/apt/sources.list.d/zorvane-deb-src.list
    lines=$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)
  fi
  if [ -z "$lines" ]; then
    say "apt knows no source for qt6-base=$version, and no Debian archive was found to add source lines for"
    exit 1
  fi
  say "apt knows no source for qt6-base=$version; adding source lines for the same archive in $list"
  if ! printf '%s\n' "$lines" >"$list"; then
    say "cannot write $list (as root: it needs to be)"
    exit 1
  fi
  apt-get update -q >&2 || { say "apt-get update failed after adding $list"; exit 1; }
  if ! fetch; then
    say "apt-get source qt6-base=$version still failed with the source lines of $list:"
    cat "$work/apt-source.log" >&2
    exit 1
  fi
fi
dpkg-source --no-check -x qt6-base_*.dsc src >&2

started=$(date +%s)
cmake -S src -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >&2
cmake --build build --parallel >&2
cmake --install build >&2
echo "Qt $version for Windows built in $(($(date +%s) - started)) s ($(ninja -C build -t commands | wc -l) steps)" >&2
# What the executable's notices and its corresponding source are made from: the source package as Debian
# ships it, and what this configuration switched on.
mkdir -p "$prefix/source" "$prefix/build-record"
cp qt6-base_*.dsc qt6-base_*.orig.tar.* qt6-base_*.debian.tar.* "$prefix/source/"
cp build/config.summary build/CMakeCache.txt "$prefix/build-record/"
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
