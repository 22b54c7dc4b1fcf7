#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the viewer (and nothing else) and runs it.
#
#   tools/run-viewer.sh [build-dir] [-DNAME=VALUE...]
#
# -D settings go to CMake and stay in the build folder's cache, e.g. -DZORVANE_CONTACT_ADDRESS=help@example.org.
#
# With a reachable $DISPLAY the viewer runs there in the foreground. Without
# one it runs in Xvfb under openbox: each tab is clicked in turn and the whole
# window, frame included, saved as screenshots/page-N.png (another folder with
# ZORVANE_SCREENSHOTS=...); the window's caption, place and size are printed,
# and the window is closed through the window manager (Alt+F4).
# Either way the viewer's exit code is printed and is the script's own.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
. "$root/tools/build-args.sh" "$@"
shots=${ZORVANE_SCREENSHOTS:-$root/screenshots}
python=/usr/bin/python3 # Debian's, which has python3-xlib and python3-pil

# ---------------------------------------------------------------- checks

missing_packages() { # command:package pairs; prints the packages of missing commands
  local pair
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || echo "${pair##*:}"
  done
}

require() {
  local missing
  missing=$(missing_packages "$@" | sort -u | tr '\n' ' ')
  if [[ -n $missing ]]; then
    echo "missing packages: $missing" >&2
    echo "install them with: sudo apt-get install -y $missing(or: sudo tools/install-deps.sh)" >&2
    exit 1
  fi
}

require cmake:cmake c++:g++ make:make

# ---------------------------------------------------------------- build

if ! cmake -S "$root" -B "$build" "${settings[@]}"; then
  echo "configuring failed; if Qt 6 was not found: sudo apt-get install -y qt6-base-dev" >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target zorvane-help
viewer=$build/app/zorvane-help
[[ -x $viewer ]] || viewer=$(find "$build" -type f -name zorvane-help -perm -u+x | head -n 1)
if [[ -z $viewer || ! -x $viewer ]]; then
  echo "no zorvane-help executable under $build" >&2
  exit 1
fi

# ---------------------------------------------------------------- a display of our own?

display_reachable() {
  [[ -n ${DISPLAY:-} ]] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    xdpyinfo >/dev/null 2>&1
  else
    return 0 # nothing to ask with; let the viewer try
  fi
}

if display_reachable; then
  echo "running $viewer on display $DISPLAY"
  rc=0
  "$viewer" || rc=$?
  echo "exit code: $rc"
  exit "$rc"
fi

# ---------------------------------------------------------------- Xvfb and openbox: the end-to-end harness's session

require Xvfb:xvfb openbox:openbox xdotool:xdotool
if ! "$python" -c 'import Xlib, PIL' 2>/dev/null; then
  echo "missing packages: python3-xlib python3-pil" >&2
  echo "install them with: sudo apt-get install -y python3-xlib python3-pil (or: sudo tools/install-deps.sh)" >&2
  exit 1
fi
exec "$python" "$root/tools/run-viewer-xvfb.py" "$viewer" "$shots"
