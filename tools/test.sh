#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the layer fence (each folder a shared
# library linked against only the libraries it uses, and no include through ".."), a normal
# build (with the window's end-to-end tests under Xvfb), then the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then under ThreadSanitizer (with the real
# window and its end-to-end tests under Xvfb), then every fuzz target for 15 seconds.
# Every build here treats a compiler warning as an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --tests
jobs=$(nproc)
# Every test carries its own time limit (CMakeLists.txt); this one is for any test
# registered without one, so that nothing can hold the suite for ever.
limit=600

cmake_args=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
# The compiler cache makes a second run rebuild only what changed since the last.
command -v ccache >/dev/null && cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Configures a preset of CMakePresets.json. The presets use Ninja; a build directory that an
# older Makefile-based configure left cannot change its generator in place, so its cache is
# dropped and the directory configured afresh.
configure() {
  local preset=$1 dir="$root/build-$1"
  [[ $preset == default ]] && dir="$root/build"
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake --preset "$preset" "${cmake_args[@]}" >/dev/null
}

cd "$root"
configure fence
cmake --build --preset fence -j"$jobs"
for preset in default asan tsan; do
  configure "$preset"
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --timeout "$limit"
done
# The fuzz preset needs clang; tools/fuzz.sh configures it again and keeps these settings.
"$root/tools/install-deps.sh" --fuzz
configure fuzz
bash "$root/tools/fuzz.sh" 15
echo "All tests passed."
