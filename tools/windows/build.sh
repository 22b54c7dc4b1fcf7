#!/usr/bin/env bash
# Builds the viewer for Windows: one self-contained zorvane-help.exe, against a Qt for Windows that
# tools/windows/build-qt.sh builds once into a cache folder (about 25 minutes on two cores the first time).
#
#   tools/windows/build.sh [build-dir] [-DSETTING=value...]     # default build-windows/
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-windows
if (($#)) && [[ $1 != -* ]]; then
  build=$1
  shift
fi
qt=$(tools/windows/build-qt.sh)
# LZ4 from Debian's source of the very library the Linux build links, unpacked once into the build folder; its C
# files are compiled into the executable. Fetched after Qt, whose script adds the deb-src line where there is none.
mkdir -p "$build"
lz4_version=$(dpkg-query -W -f='${Version}' liblz4-dev)
lz4=$(cd "$build" && pwd)/lz4-$lz4_version
if [ ! -f "$lz4/lib/lz4frame.c" ]; then
  rm -rf "$lz4" "$lz4-fetch"
  mkdir -p "$lz4-fetch"
  if ! (cd "$lz4-fetch" && apt-get source --download-only "lz4=$lz4_version" && dpkg-source --no-check -x lz4_*.dsc "$lz4") \
    >"$lz4-fetch.log" 2>&1; then
    echo "build.sh: apt-get source lz4=$lz4_version failed (it needs a deb-src line for the archive):" >&2
    cat "$lz4-fetch.log" >&2
    exit 1
  fi
  rm -rf "$lz4-fetch"
fi
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DZORVANE_LZ4_SOURCE="$lz4" "$@" >/dev/null
cmake --build "$build" --target zorvane-help
# What the tests under Wine ask Windows about the window.
x86_64-w64-mingw32-gcc -municode -Os -Wall -Wextra -s -o "$build/window-facts.exe" tests/windows/window-facts.c
# What a screen reader reads of it through UI Automation: a stand-in for Windows' core, in a folder of its own so
# that nothing beside the viewer loads it, and the client that asks it.
mkdir -p "$build/uia-core"
x86_64-w64-mingw32-gcc -shared -Os -Wall -Wextra -s -o "$build/uia-core/uiautomationcore.dll" tests/windows/uia-core.c \
  -lole32 -loleaut32 -luuid
x86_64-w64-mingw32-gcc -municode -Os -Wall -Wextra -s -o "$build/uia-tree.exe" tests/windows/uia-tree.c
ls -l "$build/zorvane-help.exe"
