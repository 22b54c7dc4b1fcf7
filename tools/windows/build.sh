#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the viewer for Windows: one self-contained zorvane-help.exe, against a Qt for Windows that
# tools/windows/build-qt.sh builds once into a cache folder (about 25 minutes on two cores the first time), and
# the release archive beside it: zorvane-help-<version>-windows.zip (tools/windows/release.py).
#
#   tools/windows/build.sh [build-dir] [-DSETTING=value...]     # default build-windows/
#
# ZORVANE_WINDOWS_QT=<folder> builds against a Qt for Windows installed there instead (with its source package in
# <folder>/source/, which the notices are read from).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-windows
if (($#)) && [[ $1 != -* ]]; then
  build=$1
  shift
fi
qt=${ZORVANE_WINDOWS_QT:-$(tools/windows/build-qt.sh)}
mkdir -p "$build"
# The frame packed ready to paint is left out of the Windows build unless asked for (-DZORVANE_PACKED_FRAME=ON, here
# or in an earlier configure of this folder); it needs LZ4, built from Debian's source of the very library the Linux
# build links, unpacked once into the build folder. Fetched after Qt, whose script adds the deb-src line where there
# is none.
packed=
if [ -f "$build/CMakeCache.txt" ]; then
  packed=$(sed -n 's/^ZORVANE_PACKED_FRAME:BOOL=//p' "$build/CMakeCache.txt")
fi
for arg in "$@"; do
  case $arg in -DZORVANE_PACKED_FRAME=* | -DZORVANE_PACKED_FRAME:BOOL=*) packed=${arg#*=} ;; esac
done
lz4_setting=()
case ${packed^^} in
  ON | 1 | TRUE | YES | Y)
    lz4_version=$(dpkg-query -W -f='${Version}' liblz4-dev)
    lz4=$(cd "$build" && pwd)/lz4-$lz4_version
    if [ ! -f "$lz4/lib/lz4frame.c" ]; then
      rm -rf "$lz4" "$lz4-fetch"
      mkdir -p "$lz4-fetch"
      if ! (cd "$lz4-fetch" && apt-get source --download-only "lz4=$lz4_version" &&
        dpkg-source --no-check -x lz4_*.dsc "$lz4") >"$lz4-fetch.log" 2>&1; then
        echo "build.sh: apt-get source lz4=$lz4_version failed (it needs a deb-src line for the archive):" >&2
        cat "$lz4-fetch.log" >&2
        exit 1
      fi
      rm -rf "$lz4-fetch"
    fi
    lz4_setting=(-DZORVANE_LZ4_SOURCE="$lz4")
    ;;
esac
# A folder configured against another Qt for Windows (its cache key changed) is configured afresh: CMake keeps the
# toolchain it was first given.
if [ -f "$build/CMakeCache.txt" ]; then
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
  if [ "$(realpath -m "$toolchain")" != "$(realpath -m "$qt/lib/cmake/Qt6/qt.toolchain.cmake")" ]; then
    rm -f "$build/CMakeCache.txt"
  fi
fi
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel "${lz4_setting[@]}" "$@" >/dev/null
# Every time stamp the tools write (the PE header, the resources, Qt's resource data) is the one configure chose:
# SOURCE_DATE_EPOCH if set, else the commit's time, else the source archive's (cmake/SourceDateEpoch.cmake).
SOURCE_DATE_EPOCH=$(sed -n 's/^ *"source_date_epoch": \([0-9]*\).*/\1/p' "$build/zorvane-release.json")
export SOURCE_DATE_EPOCH
# A new time stamp changes no input file: make again what carries it, the resource data and the link.
if [ "$(cat "$build/.source-date-epoch" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
  find "$build" -path '*/.rcc/qrc_*.cpp' -delete
  rm -f "$build/zorvane-help.exe"
  echo "$SOURCE_DATE_EPOCH" >"$build/.source-date-epoch"
fi
cmake --build "$build" --target zorvane-help
# What the tests under Wine ask Windows about the window.
x86_64-w64-mingw32-gcc -municode -Os -Wall -Wextra -s -o "$build/window-facts.exe" tests/windows/window-facts.c
# What a screen reader reads of it through UI Automation: a stand-in for Windows' core, in a folder of its own so
# that nothing beside the viewer loads it, and the client that asks it.
mkdir -p "$build/uia-core"
x86_64-w64-mingw32-gcc -shared -Os -Wall -Wextra -s -o "$build/uia-core/uiautomationcore.dll" tests/windows/uia-core.c \
  -lole32 -loleaut32 -luuid
x86_64-w64-mingw32-gcc -municode -Os -Wall -Wextra -s -o "$build/uia-tree.exe" tests/windows/uia-tree.c
/usr/bin/python3 tools/windows/release.py "$build" >/dev/null
ls -l "$build/zorvane-help.exe" "$build"/zorvane-help-*-windows.zip
