#!/usr/bin/env bash
# Builds the program (the "release" preset of CMakePresets.json, in build-release/) and
# starts its window in a working directory (default: ./workdir) prepared from
# data/workdir/. Files already in that directory are never overwritten.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
workdir=$(realpath -m "${1:-$root/workdir}")
build="$root/build-release"
"$root/tools/install-deps.sh"
cd "$root"
# The build reads the folders' source files when it is configured, and configures itself
# again when CMakeLists.txt changes. So a configure is due only when there is no build yet,
# when the presets changed, or when a source file was added or removed: the stamp holds
# what the last configure saw.
seen=$(cksum CMakePresets.json && find src tests bench -name '*.cpp' | LC_ALL=C sort)
stamp="$build/configured-sources.txt"
if [[ ! -f $build/build.ninja || ! -f $stamp || $(<"$stamp") != "$seen" ]]; then
  cmake --preset release >/dev/null
  printf '%s\n' "$seen" >"$stamp"
fi
cmake --build --preset release
mkdir -p "$workdir"
cp -n "$root"/data/workdir/* "$workdir"/ 2>/dev/null || true
cd "$workdir"
exec "$root/build-release/zel-rpg"
