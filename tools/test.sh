#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a normal build (with the window's
# end-to-end tests under Xvfb), then the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then under ThreadSanitizer (headless platform only), then
# every fuzz target for 15 seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --tests
jobs=$(nproc)
# Every test carries its own time limit (CMakeLists.txt); this one is for any test
# registered without one, so that nothing can hold the suite for ever.
limit=600

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout "$limit"

cmake -S "$root" -B "$root/build-asan" -DZEL_WINDOW=OFF -DZEL_SANITIZE=address,undefined \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-asan" -j"$jobs" --target zel-tests zel-headless
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" --timeout "$limit" -LE e2e

cmake -S "$root" -B "$root/build-tsan" -DZEL_WINDOW=OFF -DZEL_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target zel-tests zel-headless
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs" --timeout "$limit" -LE e2e
bash "$root/tools/fuzz.sh" 15
echo "All tests passed."
