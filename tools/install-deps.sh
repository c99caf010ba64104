#!/usr/bin/env bash
# Installs, from Debian's packages, what building (with --tests, testing; with --fuzz,
# fuzzing: clang and its libFuzzer runtime) needs. The flags go together: with both, one
# look finds everything missing, and one install (or one message for root) covers it all.
# Safe to run again: when everything is there already, one query of the package database
# says so and nothing else runs.
# Usage: tools/install-deps.sh [--tests] [--fuzz]
set -euo pipefail
packages=(cmake g++ ninja-build libgtest-dev freeglut3-dev libglew-dev libgl-dev unifont)
tests='' fuzz=''
for flag; do
  case $flag in
    --tests) tests=1 ;;
    --fuzz) fuzz=1 ;;
    *)
      printf '%s\n' "install-deps.sh: unknown argument $flag" \
        'Usage: tools/install-deps.sh [--tests] [--fuzz]' >&2
      exit 2 ;;
  esac
done
[[ -z $tests ]] ||
  packages+=(libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick python3 ccache acl)
[[ -z $fuzz ]] || packages+=(clang-16 libclang-rt-16-dev)
# Says on standard error that the install waits, and for what, from apt-get's complaint
# "E: Could not get lock FILE. It is held by process PID (NAME)" (an older apt names no
# holder: "E: Could not get lock FILE - open (11: ...)").
say_waiting() {
  local line lock holder=
  line=$(grep -m 1 '^E: Could not get lock ' <<<"$1") || true
  lock=${line#E: Could not get lock }
  lock=${lock%% *}
  lock=${lock%.}
  [[ $line =~ held\ by\ (process\ [0-9]+\ \([^\)]*\)) ]] && holder=" by ${BASH_REMATCH[1]}"
  printf 'install-deps.sh: waiting, up to ten minutes, for another package manager%s\n' \
    "${lock:+: $lock is held$holder}" >&2
}

declare -A installed=()
while read -r status name; do
  [[ $status == ii ]] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  # Only root installs packages. Anyone else goes through sudo where there is one, and is
  # told so before sudo asks for a password; without sudo, the script says what root has
  # to run and stops, rather than failing on a missing command.
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      cat >&2 <<MSG
install-deps.sh: these packages are missing: ${missing[*]}
Only root can install packages, and there is no sudo here. As root, run:
  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}
and then run this again.
MSG
      exit 1
    fi
    printf 'install-deps.sh: these packages are missing: %s\n%s\n' "${missing[*]}" \
      'Only root can install packages: sudo installs them (it may ask for your password).' >&2
    sudo_cmd=(sudo)
  fi
  # Another installer (for instance the system's automatic updates on a fresh machine) may
  # hold the package manager's locks: wait for them, up to ten minutes, instead of failing,
  # and say once, at the start of the wait, what is waited for.
  # apt-get install waits when told to; apt-get update has no such wait and is tried again
  # while the lock of the package lists is held.
  deadline=$((SECONDS + 600))
  said=
  until out=$("${sudo_cmd[@]}" apt-get update -qq 2>&1); do
    if [[ $out != *"Could not get lock"* ]] || ((SECONDS >= deadline)); then
      printf '%s\n' "$out" >&2
      exit 1
    fi
    [[ -n $said ]] || say_waiting "$out"
    said=1
    sleep 5
  done
  [[ -z $out ]] || printf '%s\n' "$out" >&2
  # apt-get install waits in silence. Its locks are fcntl record locks, which flock(1) does
  # not see, so apt-get itself is asked first, without a wait: "check" takes the package
  # database's locks as an install does, installs nothing, and fails at once while another
  # process holds them.
  if ! out=$("${sudo_cmd[@]}" apt-get -qq -o DPkg::Lock::Timeout=0 check 2>&1) &&
    [[ $out == *"Could not get lock"* ]]; then
    say_waiting "$out"
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
