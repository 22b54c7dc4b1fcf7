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
# Lets the viewer's link drop every function and datum it never reaches.
flags="-ffunction-sections -fdata-sections"
# The Qt the executable is told it came from: one fixed folder, not the builder's cache, so that no builder's path
# reaches the executable. Qt is installed into the cache folder; its CMake files find themselves from there.
fixed_prefix=/opt/zorvane-help/qt-${version%%+*}-mingw
# What shapes the build, and so names the cache folder: the source version, the options, the tools that compile and
# the host tools, the toolchain file and this script. The two files count by what they say, not by their comments,
# so a change to either's code (a patch to the source, another option) builds a new Qt.
tools=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake
  ninja-build qt6-base-dev-tools)
tool_versions=$(dpkg-query -W -f='${Package} ${Version}\n' "${tools[@]}")
stamp=$(printf '%s\n' "$version" "$fixed_prefix" "$flags" "${options[@]}" "$tool_versions" \
  "$(grep -v '^ *#' "$here/mingw-w64.cmake")" "$(grep -v '^ *#' "$here/build-qt.sh")" | sha256sum | cut -c1-12)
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
# The tree built, file by file: the source that travels with the release must unpack into the same.
tree=$(cd src && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)

started=$(date +%s)
# The work folder's name stays out of what the compiler writes (__FILE__, debug paths): one builder's Qt is
# another's, byte for byte; and the time stamps Qt's rcc writes are the source package's, as in Debian's own build.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l src/debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH
map="-ffile-prefix-map=$work/src=qt6-base -ffile-prefix-map=$work/build=qt6-base-build"
cmake -S src -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$fixed_prefix" \
  "${options[@]}" "-DCMAKE_C_FLAGS=$flags $map" "-DCMAKE_CXX_FLAGS=$flags $map" >&2
cmake --build build --parallel >&2
cmake --install build --prefix "$prefix" >&2
echo "Qt $version for Windows built in $(($(date +%s) - started)) s ($(ninja -C build -t commands | wc -l) steps)" >&2
# What the executable's notices and its corresponding source are made from: the source package as Debian
# ships it, and what this configuration switched on.
mkdir -p "$prefix/source" "$prefix/build-record"
cp qt6-base_*.dsc qt6-base_*.orig.tar.* qt6-base_*.debian.tar.* "$prefix/source/"
cp build/config.summary build/CMakeCache.txt "$prefix/build-record/"
printf '%s\n' "$tree" >"$prefix/build-record/source-tree.sha256"
# The configure command as it ran, without this machine's folders: it travels with the release beside the source.
{
  echo "# Qt $version for Windows: tools/windows/build-qt.sh unpacked qt6-base_$version.dsc with dpkg-source -x into"
  echo "# qt6-base/ and configured it from a build folder qt6-base-build/ with:"
  printf '%s\n' "cmake -S qt6-base -B qt6-base-build -G Ninja -DCMAKE_TOOLCHAIN_FILE=mingw-w64.cmake" \
    "-DCMAKE_INSTALL_PREFIX=$fixed_prefix" "${options[@]}" \
    "-DCMAKE_C_FLAGS=$flags ${map//"$work"/<work>}" "-DCMAKE_CXX_FLAGS=$flags ${map//"$work"/<work>}"
  echo "# with these tools:"
  printf '%s\n' "$tool_versions"
} >"$prefix/build-record/configure-options.txt"
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
