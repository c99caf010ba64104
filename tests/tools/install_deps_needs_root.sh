#!/usr/bin/env bash
# tools/install-deps.sh run by a user who is not root: with packages missing, it names
# them and says that root must install them. Where sudo exists it says so and installs
# through it; where none exists it prints the command for root and stops, with nothing
# asked of apt-get. With nothing missing it says nothing and asks for nothing. Given both
# --tests and --fuzz (in either order), it names every missing package of both in the one
# message; an unknown flag gets the usage and nothing else.
# The script runs as nobody (when the test runs as root) with a PATH that holds stand-ins
# for dpkg-query, apt-get and (in the cases that have one) sudo, which only write what
# they are asked into a log, and the system's other commands; so nothing is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
skip=77
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  if ! command -v setpriv >/dev/null; then
    echo "SKIP: the test runs as root and has no setpriv to run the script as nobody" >&2
    exit $skip
  fi
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Everything the script is given is where nobody reaches it; the log is where it writes.
chmod 755 "$tmp"
cp "$root/tools/install-deps.sh" "$tmp/install-deps.sh"
mkdir "$tmp/stubs" "$tmp/sudo" "$tmp/system" "$tmp/log"
cat >"$tmp/stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
verb=
while (($#)); do
  case $1 in
    -o) shift 2 ;;
    -*) shift ;;
    *) verb=${verb:-$1}; shift ;;
  esac
done
echo "apt-get $verb" >>"$LOG_DIR/log"
STUB
cat >"$tmp/stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Reports as installed every package asked for that the list INSTALLED names.
for arg; do
  [[ $arg != -* && " $INSTALLED " == *" $arg "* ]] && echo "ii $arg"
done
exit 0
STUB
cat >"$tmp/sudo/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $1" >>"$LOG_DIR/log"
exec "$@"
STUB
chmod 755 "$tmp/stubs"/* "$tmp/sudo/sudo"
# The system's commands (from the system's own folders, which nobody reaches), but for
# sudo and the stand-ins' names.
declare -A linked=([sudo]=1 [apt-get]=1 [dpkg-query]=1)
commands=()
for dir in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
  for cmd in "$dir"/*; do
    name=${cmd##*/}
    [[ -z ${linked[$name]:-} && -x $cmd && ! -d $cmd ]] || continue
    linked[$name]=1
    commands+=("$cmd")
  done
done
ln -s -t "$tmp/system" "${commands[@]}"
chmod -R a+rX "$tmp"

all="cmake g++ ninja-build libgtest-dev freeglut3-dev libglew-dev libgl-dev unifont"
some="cmake ninja-build libgtest-dev freeglut3-dev libglew-dev libgl-dev"
tests_all="libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick python3 ccache acl"
fuzz_all="clang-16 libclang-rt-16-dev"
failures=0
# case NAME PATH INSTALLED FLAGS EXPECTED_STATUS EXPECTED_LOG...: runs the script with that
# PATH, those packages installed and those flags (words); the log holds the script's
# standard error and what the stand-ins were asked, in order.
case_() {
  local name=$1 path=$2 installed=$3 flags=() expected_status=$5 status=0
  read -r -a flags <<<"$4"
  shift 5
  : >"$tmp/log/log"
  chmod 666 "$tmp/log/log"
  "${as_user[@]}" env -i PATH="$path" LOG_DIR="$tmp/log" INSTALLED="$installed" \
    /bin/bash "$tmp/install-deps.sh" "${flags[@]}" >/dev/null 2>>"$tmp/log/log" || status=$?
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(cat "$tmp/log/log" 2>/dev/null || true)
  if [[ $status != "$expected_status" || $actual != "$expected" ]]; then
    printf 'FAIL: %s: status %s (expected %s); log:\n%s\nexpected:\n%s\n' "$name" "$status" \
      "$expected_status" "$actual" "$expected" >&2
    failures=$((failures + 1))
  fi
}

with_sudo="$tmp/stubs:$tmp/sudo:$tmp/system"
without_sudo="$tmp/stubs:$tmp/system"
case_ "no sudo: the command for root, and a stop" "$without_sudo" "$some" "" 1 \
  "install-deps.sh: these packages are missing: g++ unifont" \
  "Only root can install packages, and there is no sudo here. As root, run:" \
  "  apt-get update && apt-get install -y --no-install-recommends g++ unifont" \
  "and then run this again."
case_ "sudo: says so and installs through it" "$with_sudo" "$some" "" 0 \
  "install-deps.sh: these packages are missing: g++ unifont" \
  "Only root can install packages: sudo installs them (it may ask for your password)." \
  "sudo apt-get" "apt-get update" "sudo apt-get" "apt-get check" "sudo apt-get" "apt-get install"
case_ "no sudo, nothing missing: nothing said or asked" "$without_sudo" "$all" "" 0
case_ "sudo, nothing missing: nothing said or asked" "$with_sudo" "$all" "" 0
# The test command asks for the tests' and the fuzzing's packages in one call, so that a
# user without root hears of all of them before anything is built.
case_ "no sudo, tests and fuzzing: every missing package in one message" "$without_sudo" \
  "$all $tests_all" "--tests --fuzz" 1 \
  "install-deps.sh: these packages are missing: $fuzz_all" \
  "Only root can install packages, and there is no sudo here. As root, run:" \
  "  apt-get update && apt-get install -y --no-install-recommends $fuzz_all" \
  "and then run this again."
case_ "no sudo, tests and fuzzing, one package of each missing: both named" "$without_sudo" \
  "$all ${tests_all/xvfb /} ${fuzz_all/clang-16 /}" "--tests --fuzz" 1 \
  "install-deps.sh: these packages are missing: xvfb clang-16" \
  "Only root can install packages, and there is no sudo here. As root, run:" \
  "  apt-get update && apt-get install -y --no-install-recommends xvfb clang-16" \
  "and then run this again."
case_ "no sudo, fuzzing before tests: both lists asked for" "$without_sudo" "$some" \
  "--fuzz --tests" 1 \
  "install-deps.sh: these packages are missing: g++ unifont $tests_all $fuzz_all" \
  "Only root can install packages, and there is no sudo here. As root, run:" \
  "  apt-get update && apt-get install -y --no-install-recommends g++ unifont $tests_all $fuzz_all" \
  "and then run this again."
case_ "sudo, tests and fuzzing, nothing missing: nothing said or asked" "$with_sudo" \
  "$all $tests_all $fuzz_all" "--tests --fuzz" 0
case_ "an unknown flag: the usage, and nothing asked" "$with_sudo" "$all" "--test" 2 \
  "install-deps.sh: unknown argument --test" \
  "Usage: tools/install-deps.sh [--tests] [--fuzz]"

if ((failures)); then
  exit 1
fi
echo "install-deps.sh as a user who is not root: all cases passed"
