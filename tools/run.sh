#!/usr/bin/env bash
# Builds the program (the "release" preset of CMakePresets.json, in build-release/) and
# starts its window in a working directory (default: ./workdir) prepared from
# data/workdir/. Files already in that directory are never overwritten.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
workdir=$(realpath -m "${1:-$root/workdir}")

# The working directory must be one this user can write, or one that can be made (its
# nearest existing parent a directory this user can write): otherwise the copy would fail
# only after minutes of installing and building. Said in one line, before anything else.
cannot_write_reason() {
  local dir=$1
  while [[ ! -e $dir ]]; do dir=$(dirname "$dir"); done
  if [[ ! -d $dir ]]; then
    echo "$dir is not a directory"
  elif [[ ! -w $dir || ! -x $dir ]]; then
    echo "this user cannot write in $dir"
  fi
}
reason=$(cannot_write_reason "$workdir")
if [[ -n $reason ]]; then
  echo "run.sh: cannot use the working directory $workdir: $reason; nothing was installed, built or copied." >&2
  exit 1
fi

# The window needs an X display. Without one the window library fails only at the very
# end, after minutes of installing and building, so look first, with nothing that is not
# on every Debian machine: an unset DISPLAY is certain; a display on this machine (":N",
# ":N.S", "unix:N") is there only while its server listens, on the socket
# /tmp/.X11-unix/XN, on the same name in Linux's abstract socket namespace, or on TCP port
# 6000+N. A display on another host (ssh -X forwards one such as "localhost:10.0") is left
# to the window library.
no_display_reason() {
  local display=${DISPLAY:-} n port
  if [[ -z $display ]]; then
    echo "DISPLAY is not set"
    return
  fi
  [[ $display =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]] || return 0
  n=${BASH_REMATCH[2]}
  [[ -S /tmp/.X11-unix/X$n ]] && return
  grep -qs " @/tmp/.X11-unix/X$n\$" /proc/net/unix && return
  # /proc/net/tcp{,6}: the local address ends in ":PORT" in hex; state 0A is listening.
  printf -v port '%04X' $((6000 + n))
  { cat /proc/net/tcp /proc/net/tcp6 2>/dev/null || true; } |
    awk -v p=":$port" 'substr($2, length($2) - 4) == p && $4 == "0A" { found = 1 }
                       END { exit !found }' && return
  echo "DISPLAY is $display, but no X server listens there (no socket /tmp/.X11-unix/X$n)"
}
reason=$(no_display_reason)
if [[ -n $reason ]]; then
  printf -v again '%q ' bash "$0" "$@"
  cat >&2 <<MSG
run.sh: the program opens a window and needs a graphical session (an X display); $reason.
Nothing was installed or built. Give it a display, for instance:
  - run this command in a terminal of a desktop session;
  - log in to this machine with "ssh -X" from one that has a desktop, and run it there;
  - or run it in a virtual display of its own, seen on no screen (Debian's packages
    xvfb and xauth):  xvfb-run -a ${again% }
MSG
  exit 1
fi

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
