#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the Windows tests (CTest's `windows` label) under Wine 10, where they include windows_uia_core: the
# executable read through Wine's own UI Automation core by uia-client.exe, in another process, as a screen reader
# reads it. Against a Windows build made beforehand by tools/windows/build.sh, with this tree's Linux build beside it
# (test_wine.py compares the two, and the page-tables tool gives the texts). Runs in Debian 13: inside its root as
# it is (tools/debian13/run-suite.sh binds this tree there and can call this after the Linux suite), or, from
# another system, in the root tools/debian13/run-suite.sh made ($ZORVANE_DEBIAN13_ROOT, else
# ~/.cache/zorvane-help/debian13/root), entered as root in a mount namespace of its own with this tree and the
# Windows build bound in at their own paths. Prints how long each step took.
#
#   tools/windows/test-under-wine10.sh <windows-build-dir> [build-dir] [-DNAME=VALUE...]   # default build-wine10/
set -euo pipefail
tree=$(cd "$(dirname "$0")/../.." && pwd)
cd "$tree"
if (($# < 1)); then
  echo "usage: tools/windows/test-under-wine10.sh <windows-build-dir> [build-dir] [-DNAME=VALUE...]" >&2
  exit 2
fi
windows=$(cd "$1" && pwd)
shift
if ! grep -qs '^VERSION_CODENAME=trixie$' /etc/os-release; then
  root=${ZORVANE_DEBIAN13_ROOT:-$HOME/.cache/zorvane-help/debian13/root}
  if [ ! -x "$root/usr/bin/wine" ] || [ "$(id -u)" -ne 0 ]; then
    echo "test-under-wine10: needs root and a Debian 13 root with Wine at $root (tools/debian13/run-suite.sh" \
      "makes it; tools/install-deps.sh --windows there adds Wine)" >&2
    exit 1
  fi
  # Git is outside the root: the time stamp the build needs comes from here.
  epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || true)}
  # Mounts made in a namespace of its own end with it, however the run ends.
  exec unshare --mount --propagation private bash -c '
    set -e
    root=$1 tree=$2 windows=$3 epoch=$4
    shift 4
    for d in /proc /sys /dev /dev/pts; do
      mountpoint -q "$root$d" || mount --bind "$d" "$root$d"
    done
    mkdir -p "$root$tree"
    mount --bind "$tree" "$root$tree"
    case $windows in
      "$tree"/*) ;;
      *) mkdir -p "$root$windows" && mount --bind -o ro "$windows" "$root$windows" ;;
    esac
    exec chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 \
      ${epoch:+SOURCE_DATE_EPOCH=$epoch} bash "$tree/tools/windows/test-under-wine10.sh" "$windows" "$@"
  ' bash "$root" "$tree" "$windows" "$epoch" "$@"
fi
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
