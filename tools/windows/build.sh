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
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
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
