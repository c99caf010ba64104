#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a normal build (with the window's
# end-to-end tests under Xvfb), then the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then under ThreadSanitizer (with the real window and its
# end-to-end tests under Xvfb), then every fuzz target for 15 seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --tests
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

cmake -S "$root" -B "$root/build-asan" -DZEL_WINDOW=OFF -DZEL_SANITIZE=address,undefined \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-asan" -j"$jobs" --target zel-tests zel-headless
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE e2e

# The window's thread and the logic's meet in the hand-off: the end-to-end tests drive the
# real window here, so ThreadSanitizer watches that meeting as the program really has it.
cmake -S "$root" -B "$root/build-tsan" -DZEL_WINDOW=ON -DZEL_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target zel-tests zel-headless zel-rpg
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs"
bash "$root/tools/fuzz.sh" 15
echo "All tests passed."
