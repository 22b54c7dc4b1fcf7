#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the Windows tests (CTest's `windows` label) under Wine 10, where they include windows_uia_core: the
# executable read through Wine's own UI Automation core by uia-client.exe, in another process, as a screen reader
# reads it. Against a Windows build made beforehand by tools/windows/build.sh, with this tree's Linux build beside it
# (test_wine.py compares the two, and the page-tables tool gives the texts). Meant for the Debian 13 root, inside
# it: tools/debian13/run-suite.sh binds this tree there, and can run this after the Linux suite, with the same build
# folder. Prints how long each step took.
#
#   tools/windows/test-under-wine10.sh <windows-build-dir> [build-dir] [-DNAME=VALUE...]   # default build-wine10/
set -euo pipefail
cd "$(dirname "$0")/../.."
if (($# < 1)); then
  echo "usage: tools/windows/test-under-wine10.sh <windows-build-dir> [build-dir] [-DNAME=VALUE...]" >&2
  exit 2
fi
windows=$(cd "$1" && pwd)
shift
build=build-wine10
. tools/build-args.sh "$@"
version=$(LC_ALL=C wine --version 2>/dev/null || true)
if ! [[ $version =~ ^wine-([0-9]+) ]] || ((BASH_REMATCH[1] < 10)); then
  echo "test-under-wine10: this needs Wine 10 or later (Debian 13's wine, wine64); found: ${version:-no wine}" >&2
  exit 1
fi
echo "test-under-wine10: $version, $(nproc) cores"
start=$SECONDS
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVANE_REQUIRE_ALL_TESTS=ON -DZORVANE_WINDOWS_BUILD="$windows" \
  "${settings[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "test-under-wine10: build took $((SECONDS - start)) s"
start=$SECONDS
status=0
ctest --test-dir "$build" -L windows --output-on-failure -j"$(nproc)" --output-junit ctest-windows-results.xml ||
  status=$?
echo "test-under-wine10: the windows label took $((SECONDS - start)) s"
/usr/bin/python3 tools/skipped-tests.py "$build/ctest-windows-results.xml"
exit "$status"
