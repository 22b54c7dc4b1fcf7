#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up time, peak memory and size of the viewer against a bare Qt window, in Xvfb under openbox, at device pixel
# ratios 1, 1.25, 1.5 and 2. Builds the benchmarks of bench/README.md too.
# Usage: tools/measure-startup.sh [build-dir] [runs] [earlier-viewer]
#   (Release build; default build-perf, 20 runs; an earlier viewer binary joins the same rounds for before/after)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-perf}
runs=${2:-20}
earlier=${3:-}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target zorvane-help zorvane-baseline bench_window bench_pager
exec /usr/bin/python3 bench/startup.py "$build/app/zorvane-help" "$build/bench/baseline/zorvane-baseline" \
    --runs "$runs" ${earlier:+--earlier "$earlier"}
