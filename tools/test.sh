#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the layer fence (each folder a shared
# library linked against only the libraries it uses, and no include through ".."), a normal
# build (with the window's end-to-end tests under Xvfb), then the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then under ThreadSanitizer (with the real
# window and its end-to-end tests under Xvfb), then every fuzz target for 15 seconds.
# Every build here treats a compiler warning as an error. At the end, and when a stage
# fails, it lists each test that skipped and why (tools/list-skips.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every package of every stage, the fuzzing's clang too, is asked for before anything is
# built: a user who cannot install them is told at once what root has to install.
"$root/tools/install-deps.sh" --tests --fuzz
jobs=$(nproc)
# Every test carries its own time limit (CMakeLists.txt); this one is for any test
# registered without one, so that nothing can hold the suite for ever.
limit=600

cmake_args=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
# The compiler cache makes a second run rebuild only what changed since the last.
command -v ccache >/dev/null && cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The build directory of a preset of CMakePresets.json.
dir_of() {
  if [[ $1 == default ]]; then echo "$root/build"; else echo "$root/build-$1"; fi
}

# Configures a preset. The presets use Ninja; a build directory that an older
# Makefile-based configure left cannot change its generator in place, so its cache is
# dropped and the directory configured afresh.
configure() {
  local preset=$1 dir
  dir=$(dir_of "$1")
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake --preset "$preset" "${cmake_args[@]}" >/dev/null
}

# Each test stage's results (PRESET=FILE), as ctest wrote them, for the list of skips. A
# skip shows in ctest's summary only as "Skipped"; its reason is in the test's output.
results=()
list_skips() {
  python3 "$root/tools/list-skips.py" "${results[@]}"
}
# When a stage fails, the skips of the test stages that ran come after its error.
trap 'if ((${#results[@]})); then list_skips || true; fi' EXIT

cd "$root"
configure fence
cmake --build --preset fence -j"$jobs"
for preset in default asan tsan; do
  configure "$preset"
  cmake --build --preset "$preset" -j"$jobs"
  junit="$(dir_of "$preset")/Testing/results.xml"
  rm -f "$junit"
  results+=("$preset=$junit")
  ctest --preset "$preset" -j"$jobs" --timeout "$limit" --output-junit "$junit"
done
# tools/fuzz.sh configures the fuzz preset again and keeps these settings.
configure fuzz
bash "$root/tools/fuzz.sh" 15
trap - EXIT
list_skips
echo "All tests passed."
