#!/usr/bin/env bash
# Installs, from Debian's packages, what building (with --tests, testing; with --fuzz,
# fuzzing: clang and its libFuzzer runtime) needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(cmake g++ make libgtest-dev freeglut3-dev libglew-dev libgl-dev unifont)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick python3)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
