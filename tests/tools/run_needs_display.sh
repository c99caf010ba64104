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

# A display number that nothing on this machine serves: no socket file, no abstract socket,
# no listening TCP port.
served() {
  local port
  printf -v port '%04X' $((6000 + $1))
  [[ -e /tmp/.X11-unix/X$1 ]] || grep -qs "@/tmp/.X11-unix/X$1\$" /proc/net/unix ||
    { cat /proc/net/tcp /proc/net/tcp6 2>/dev/null || true; } |
    awk -v p=":$port" 'substr($2, length($2) - 4) == p && $4 == "0A" { f = 1 } END { exit !f }'
}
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

# Starts an Xvfb with the given options on a display it picks itself and sets live to its
# number, within half the test's limit.
start_xvfb() {
  rm -f "$tmp/display"
  Xvfb -displayfd 5 "$@" 5>"$tmp/display" >/dev/null 2>&1 &
  servers+=($!)
  local waited=0
  # Xvfb writes the display's number once it accepts clients.
  until [[ -s $tmp/display ]]; do
    ((waited < limit * 5 / 2)) || { fail "Xvfb did not start"; return 1; }
    sleep 0.2
    waited=$((waited + 1))
  done
  live=$(head -n 1 "$tmp/display")
}
stop_xvfb() {
  kill "${servers[-1]}" 2>/dev/null || true
  wait "${servers[-1]}" 2>/dev/null || true
}
if command -v Xvfb >/dev/null; then
  if start_xvfb -nolisten tcp; then
    for display in ":$live" ":$live.0" "unix:$live"; do expect_go_on "$display"; done
    # Without its socket file the server still answers in the abstract socket namespace.
    rm -f "/tmp/.X11-unix/X$live"
    if grep -qs "@/tmp/.X11-unix/X$live\$" /proc/net/unix; then
      expect_go_on ":$live"
    else
      untried+=("Xvfb had no abstract socket: a display on it alone is not tried")
    fi
  fi
  stop_xvfb
  # A server on its socket file alone, as a container sees one whose /tmp/.X11-unix is
  # shared with it but whose abstract socket, in another network namespace, is not.
  if start_xvfb -nolisten tcp -nolisten local; then
    if [[ -S /tmp/.X11-unix/X$live ]] && ! grep -qs "@/tmp/.X11-unix/X$live\$" /proc/net/unix; then
      expect_go_on ":$live"
    else
      untried+=("Xvfb -nolisten local kept its abstract socket or had no socket file: a display on its socket file alone is not tried")
    fi
  fi
  stop_xvfb
  # A server that listens on TCP alone, which the window library tries for ":N" too.
  if start_xvfb -listen tcp -nolisten unix -nolisten local; then
    if [[ ! -e /tmp/.X11-unix/X$live ]] && ! grep -qs "@/tmp/.X11-unix/X$live\$" /proc/net/unix; then
      expect_go_on ":$live"
    else
      untried+=("Xvfb -nolisten unix -nolisten local still had a socket: a display on TCP alone is not tried")
    fi
  fi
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
