#!/usr/bin/env bash
# Builds everything and runs every test; ends with CTest's summary.
#
#   tools/run-tests.sh [build-dir] [-DNAME=VALUE...]
#
# -D settings go to CMake and stay in the build folder's cache, e.g. -DZORVANE_CONTACT_ADDRESS=help@example.org.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
. tools/build-args.sh "$@"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${settings[@]}"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
