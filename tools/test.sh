#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a normal build (with the window's
# end-to-end tests under Xvfb), then the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then under ThreadSanitizer (with the real window and its
# end-to-end tests under Xvfb), then every fuzz target for 15 seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --tests
jobs=$(nproc)
# Every test carries its own time limit (CMakeLists.txt); this one is for any test
# registered without one, so that nothing can hold the suite for ever.
limit=600

# The build variants are the presets of CMakePresets.json.
cd "$root"
for preset in default asan tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --timeout "$limit"
done
bash "$root/tools/fuzz.sh" 15
echo "All tests passed."
