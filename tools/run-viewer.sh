#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck disable=SC2317 # functions run through wait_for and traps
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

# ---------------------------------------------------------------- Xvfb and openbox

require Xvfb:xvfb openbox:openbox xdotool:xdotool xprop:x11-utils xwininfo:x11-utils python3:python3
if ! "$python" -c 'import Xlib, PIL' 2>/dev/null; then
  echo "missing packages: python3-xlib python3-pil" >&2
  echo "install them with: sudo apt-get install -y python3-xlib python3-pil (or: sudo tools/install-deps.sh)" >&2
  exit 1
fi

width=1600 height=900
tmp=$(mktemp -d)
xvfb_pid='' openbox_pid='' viewer_pid=''

stop() { # pid: ends one process we started
  [[ -n $1 ]] && kill -0 "$1" 2>/dev/null || return 0
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}
cleanup() {
  stop "$viewer_pid"
  stop "$openbox_pid"
  stop "$xvfb_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

Xvfb -displayfd 5 -screen 0 "${width}x${height}x24" -dpi 96 -nolisten tcp -noreset \
  5>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! wait_for 60 grep -q . "$tmp/display"; then
  echo "Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
DISPLAY=:$(tr -d '[:space:]' <"$tmp/display")
export DISPLAY
# The viewer's look is fixed; keep inherited Qt settings away from it.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE
export XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp/runtime
mkdir "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
openbox_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_for 60 wm_ready; then
  echo "openbox did not start:" >&2
  cat "$tmp/openbox.log" >&2
  exit 1
fi

echo "running $viewer in Xvfb on display $DISPLAY (${width}x${height})"
xdotool mousemove 0 $((height - 1))
# The first synthetic key switches the server's keyboard over and has openbox take its key bindings again; done
# now, the Alt+F4 at the end cannot race that.
xdotool key Shift_L
"$viewer" >"$tmp/viewer.log" 2>&1 &
viewer_pid=$!

# The viewer's managed window: mapped and framed by openbox.
wid=''
find_window() {
  wid=$(xdotool search --onlyvisible --pid "$viewer_pid" 2>/dev/null | head -n 1)
  [[ -n $wid ]] && xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
viewer_gone_or_window_found() { ! kill -0 "$viewer_pid" 2>/dev/null || find_window; }
if ! wait_for 60 viewer_gone_or_window_found || ! kill -0 "$viewer_pid" 2>/dev/null; then
  rc=0
  kill -0 "$viewer_pid" 2>/dev/null || wait "$viewer_pid" || rc=$?
  echo "the viewer's window did not appear (exit code $rc so far); its output:" >&2
  cat "$tmp/viewer.log" >&2
  exit 1
fi

# ---------------------------------------------------------------- window facts

caption=$(xprop -id "$wid" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
read -r ext_left ext_right ext_top ext_bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/^[^=]*= //; s/,//g')
geometry=$(xwininfo -id "$wid")
field() { sed -n "s/^ *$1: *\\(-\\{0,1\\}[0-9]*\\).*/\\1/p" <<<"$geometry"; }
client_x=$(field 'Absolute upper-left X') client_y=$(field 'Absolute upper-left Y')
client_w=$(field 'Width') client_h=$(field 'Height')
frame_x=$((client_x - ext_left)) frame_y=$((client_y - ext_top))
frame_w=$((client_w + ext_left + ext_right)) frame_h=$((client_h + ext_top + ext_bottom))

echo "caption:        $caption"
echo "frame position: $frame_x,$frame_y (outer top-left corner on the screen)"
echo "frame size:     ${frame_w}x${frame_h}"
echo "client size:    ${client_w}x${client_h}"

# ---------------------------------------------------------------- a screenshot per page

mkdir -p "$shots"
[[ -e $shots/.gitignore ]] || echo '*' >"$shots/.gitignore" # screenshots stay out of git

screenshot() { # file: the frame rectangle, cut at the screen's edges
  "$python" - "$1" "$frame_x" "$frame_y" "$frame_w" "$frame_h" <<'EOF'
import sys
from Xlib import X, display
from PIL import Image
path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:])
screen = display.Display().screen()
x0, y0 = max(x, 0), max(y, 0)
x1, y1 = min(x + w, screen.width_in_pixels), min(y + h, screen.height_in_pixels)
raw = screen.root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF)
Image.frombytes("RGB", (x1 - x0, y1 - y0), raw.data, "raw", "BGRX").save(path)
EOF
}

tab_lefts=(5 134 263 392) # client x of each tab's left edge; tabs are 125 wide
for k in 0 1 2 3; do
  xdotool mousemove $((client_x + tab_lefts[k] + 62)) $((client_y + 15)) click 1
  xdotool mousemove 0 $((height - 1)) # away, so no tab shows its hover look
  sleep 1                              # the tab's fade settles within 300 ms
  screenshot "$shots/page-$((k + 1)).png"
  echo "saved:          $shots/page-$((k + 1)).png"
done

# ---------------------------------------------------------------- close through the window manager

timeout 20 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key alt+F4
viewer_gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
if ! wait_for 30 viewer_gone; then
  echo "the viewer still runs 30 s after Alt+F4; ending it" >&2
  stop "$viewer_pid"
fi
rc=0
wait "$viewer_pid" || rc=$?
viewer_pid=''
echo "exit code: $rc"
exit "$rc"
