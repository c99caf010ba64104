#!/usr/bin/env bash
# Builds the program and starts its window in a working directory (default: ./workdir)
# prepared from data/workdir/. Files already in that directory are never overwritten.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
workdir=$(realpath -m "${1:-$root/workdir}")
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target zel-rpg
mkdir -p "$workdir"
cp -n "$root"/data/workdir/* "$workdir"/ 2>/dev/null || true
cd "$workdir"
exec "$root/build/zel-rpg"
