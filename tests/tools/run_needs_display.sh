#!/usr/bin/env bash
# tools/run.sh stops at once, before its install step, when there is no X display for the
# window: with DISPLAY unset or empty, or naming a display of this machine where no X server
# listens. With a display that answers (on its socket file, its abstract socket or TCP,
# whichever alone), or one on another host, it goes on. The command it suggests for a
# virtual display really starts it with one.
# The cases with a live display need Xvfb (and the suggested command xvfb-run and xauth):
# without them the test skips (status 77), saying what it could not try, once the other
# cases have passed.
# The run.sh under test is a copy beside an install step that only notes that it ran and
# fails, so a run that goes on stops there and nothing is installed or built.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
limit=${ZEL_TOOLS_TIMEOUT:-120}
tmp=$(mktemp -d)
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/repo/tools"
cp "$root/tools/run.sh" "$tmp/repo/tools/run.sh"
cat >"$tmp/repo/tools/install-deps.sh" <<STUB
#!/bin/sh
echo ran >"$tmp/installed"
exit 9
STUB
chmod +x "$tmp/repo/tools/install-deps.sh"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
untried=()

# Where display number $1 is served: its socket file, its abstract socket, its TCP port
# listening.
has_file() { [[ -e /tmp/.X11-unix/X$1 ]]; }
has_abstract() { grep -qs "@/tmp/.X11-unix/X$1\$" /proc/net/unix; }
has_tcp() {
  local port
  printf -v port '%04X' $((6000 + $1))
  { cat /proc/net/tcp /proc/net/tcp6 2>/dev/null || true; } |
    awk -v p=":$port" 'substr($2, length($2) - 4) == p && $4 == "0A" { f = 1 } END { exit !f }'
}
# A display number that nothing on this machine serves.
served() { has_file "$1" || has_abstract "$1" || has_tcp "$1"; }
free_display() {
  local n=$1
  while served "$n"; do n=$((n + 1)); done
  echo "$n"
}

# Runs the copy of run.sh with DISPLAY set to $1 ("-" for unset) and the arguments after it;
# sets status, err and went_on.
run_with() {
  local display=$1
  shift
  rm -f "$tmp/installed"
  status=0
  if [[ $display == - ]]; then
    env -u DISPLAY bash "$tmp/repo/tools/run.sh" "$@" 2>"$tmp/err" || status=$?
  else
    DISPLAY=$display bash "$tmp/repo/tools/run.sh" "$@" 2>"$tmp/err" || status=$?
  fi
  err=$(<"$tmp/err")
  went_on=no
  [[ -f $tmp/installed ]] && went_on=yes
  return 0
}
expect_stop() {
  local display=$1 why=$2
  run_with "$display" "$tmp/work dir"
  [[ $went_on == no ]] || fail "DISPLAY=$display: went on to the install step"
  [[ $status == 1 ]] || fail "DISPLAY=$display: status $status, not 1"
  [[ $err == *"needs a graphical session"*"$why"* ]] ||
    fail "DISPLAY=$display: does not say why ($why): $err"
  [[ $err == *"xvfb-run -a bash $tmp/repo/tools/run.sh $tmp/work\\ dir"* ]] ||
    fail "DISPLAY=$display: no runnable xvfb-run command for these arguments: $err"
}
expect_go_on() {
  local display=$1
  run_with "$display"
  [[ $went_on == yes && $status == 9 ]] ||
    fail "DISPLAY=$display: did not go on to the install step (status $status): $err"
}

dead=$(free_display 150)
expect_stop - "DISPLAY is not set"
expect_stop "" "DISPLAY is not set"
for display in ":$dead" ":$dead.0" "unix:$dead"; do
  expect_stop "$display" "DISPLAY is $display, but no X server listens there"
done
# A display on another host is the window library's to try (ssh -X forwards one so).
expect_go_on "zel-no-such-host.invalid:10.0"

# The display numbers the servers are tried on: runs of this test side by side start apart.
next_display=$((dead + 1 + $$ % 100 * 10))
# Starts an Xvfb with the given options on a display that nothing serves yet (no socket
# file, no abstract socket, no TCP port), and sets live to its number, within half the
# test's limit. Xvfb takes no lock on a display here, and picking one itself it would take
# the first whose sockets it can open, beside another server that holds the others: so
# the test picks it, and when another server (of a test run beside this one) takes the
# number first, Xvfb ends at once and the next free number is tried.
start_xvfb() {
  local n pid waited=0
  while ((waited < limit * 5 / 2)); do
    n=$(free_display "$next_display")
    next_display=$((n + 1))
    rm -f "$tmp/display"
    Xvfb ":$n" -displayfd 5 "$@" 5>"$tmp/display" >/dev/null 2>&1 &
    pid=$!
    servers+=("$pid")
    # Xvfb writes the display's number once it accepts clients.
    until [[ -s $tmp/display ]] || ! kill -0 "$pid" 2>/dev/null; do
      ((waited < limit * 5 / 2)) || break
      sleep 0.2
      waited=$((waited + 1))
    done
    if [[ -s $tmp/display ]]; then
      live=$n
      return 0
    fi
  done
  fail "Xvfb did not start"
  return 1
}
stop_xvfb() {
  kill "${servers[-1]}" 2>/dev/null || true
  wait "${servers[-1]}" 2>/dev/null || true
}
# go_on_alone WHAT CHECK OPTIONS...: starts an Xvfb with the options, and the display must
# go on once CHECK, given its number, finds it served as WHAT says and no other way. Another
# server (of a test run beside this one) may take a socket of that number too: then a new
# Xvfb is tried, five times in all, before the case counts as not tried.
go_on_alone() {
  local what=$1 check=$2 attempt
  shift 2
  for attempt in 1 2 3 4 5; do
    start_xvfb "$@" || return 0
    if "$check" "$live"; then
      expect_go_on ":$live"
      stop_xvfb
      return 0
    fi
    stop_xvfb
  done
  untried+=("Xvfb $* was never served as $what alone: that display is not tried")
}
# Xvfb -nolisten tcp serves its socket file and its abstract socket; the check removes the
# file.
abstract_alone() {
  rm -f "/tmp/.X11-unix/X$1"
  has_abstract "$1" && ! has_file "$1" && ! has_tcp "$1"
}
file_alone() { has_file "$1" && ! has_abstract "$1" && ! has_tcp "$1"; }
tcp_alone() { has_tcp "$1" && ! has_file "$1" && ! has_abstract "$1"; }
if command -v Xvfb >/dev/null; then
  if start_xvfb -nolisten tcp; then
    for display in ":$live" ":$live.0" "unix:$live"; do expect_go_on "$display"; done
  fi
  stop_xvfb
  # Without its socket file the server still answers in the abstract socket namespace.
  go_on_alone "its abstract socket" abstract_alone -nolisten tcp
  # A server on its socket file alone, as a container sees one whose /tmp/.X11-unix is
  # shared with it but whose abstract socket, in another network namespace, is not.
  go_on_alone "its socket file" file_alone -nolisten tcp -nolisten local
  # A server that listens on TCP alone, which the window library tries for ":N" too.
  go_on_alone "TCP" tcp_alone -listen tcp -nolisten unix -nolisten local
else
  untried+=("no Xvfb: the displays that answer are not tried")
fi

# The suggested command, run as printed, starts run.sh with a display of its own.
if command -v xvfb-run >/dev/null && command -v xauth >/dev/null; then
  run_with -
  suggested=$(sed -n 's/.*:  \(xvfb-run -a .*\)$/\1/p' <<<"$err")
  rm -f "$tmp/installed"
  # The stand-in install step fails, so the command's own status says nothing here.
  if [[ -n $suggested ]]; then
    (unset DISPLAY && eval "$suggested") >/dev/null 2>&1 || true
  fi
  [[ -f $tmp/installed ]] || fail "the suggested command did not go on: ${suggested:-none in: $err}"
else
  untried+=("no xvfb-run or xauth: the suggested command is not tried")
fi

if ((failures)); then
  exit 1
fi
if ((${#untried[@]})); then
  printf 'SKIP: %s\n' "${untried[@]}"
  exit 77
fi
echo "run.sh display check: all cases passed"
