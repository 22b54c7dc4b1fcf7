#!/usr/bin/env bash
# Builds everything and runs every test; ends with CTest's summary, and a line for each test skipped.
#
#   tools/run-tests.sh [build-dir] [-DNAME=VALUE...]
#
# -D settings go to CMake and stay in the build folder's cache, e.g. -DZORVANE_CONTACT_ADDRESS=help@example.org.
# Every test is required (ZORVANE_REQUIRE_ALL_TESTS): one whose prerequisites are missing fails, naming them. For a
# quick local run on a machine without all of them, -DZORVANE_REQUIRE_ALL_TESTS=OFF lets such tests skip instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
. tools/build-args.sh "$@"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVANE_REQUIRE_ALL_TESTS=ON "${settings[@]}"
cmake --build "$build" -j"$(nproc)"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --output-junit ctest-results.xml || status=$?
/usr/bin/python3 tools/skipped-tests.py "$build/ctest-results.xml"
exit "$status"
