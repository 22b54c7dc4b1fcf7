#!/usr/bin/env bash
# Start-up time, peak memory and size of the viewer against a bare Qt window, in Xvfb under openbox.
# Usage: tools/measure-startup.sh [build-dir] [runs]   (Release build; default build-perf, 20 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-perf}
runs=${2:-20}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target zorvane-help zorvane-baseline
exec /usr/bin/python3 bench/startup.py "$build/app/zorvane-help" "$build/bench/baseline/zorvane-baseline" --runs "$runs"
