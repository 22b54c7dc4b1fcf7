#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite on it,
# the end-to-end tests included (they run the sanitized viewer). Ends with CTest's summary.
# Every test is required (ZORVANE_REQUIRE_ALL_TESTS), as in tools/run-tests.sh.
# Usage: tools/run-sanitized-tests.sh [build-dir]   (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
# -O1 with line tables: readable reports, and a build much quicker than RelWithDebInfo's -O2 -g.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DZORVANE_SANITIZE=ON -DZORVANE_REQUIRE_ALL_TESTS=ON
cmake --build "$build" -j"$(nproc)"

# Any report fails the test that caused it: ASan and LSan exit non-zero, UBSan is made to.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --output-junit ctest-results.xml || status=$?
/usr/bin/python3 tools/skipped-tests.py "$build/ctest-results.xml"
exit "$status"
