#!/usr/bin/env bash
# tools/install-deps.sh says once, on standard error, when it starts to wait for another
# package manager, and for which lock and holder: while apt-get update finds the lists
# locked, and before an install that will wait for the package database. It says nothing
# when nothing waits, nor when "apt-get check" fails for another reason than a lock, and
# stops on any other failure of the update.
# apt-get, dpkg-query, id and sleep are stand-ins that play a package manager and write
# what they are asked into one log, with the script's standard error, in order.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
# The verb, and whether the call is told to wait for the package database's lock.
verb= wait=
while (($#)); do
  case $1 in
    -o) [[ $2 == DPkg::Lock::Timeout=* ]] && wait=${2#*=}; shift 2 ;;
    -*) shift ;;
    *) verb=${verb:-$1}; shift ;;
  esac
done
echo "apt-get $verb${wait:+ (lock wait $wait)}" >>"$STUB_DIR/log"
case $verb in
  update)
    if [[ -f $STUB_DIR/update_error ]]; then
      cat "$STUB_DIR/update_error" >&2
      exit 100
    fi
    n=$(cat "$STUB_DIR/update_locked" 2>/dev/null || echo 0)
    if ((n > 0)); then
      echo $((n - 1)) >"$STUB_DIR/update_locked"
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
      echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
      exit 100
    fi ;;
  check)
    if [[ -f $STUB_DIR/check_error ]]; then
      cat "$STUB_DIR/check_error" >&2
      exit 100
    fi ;;
esac
exit 0
STUB
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Reports every package asked for as installed when all_installed exists, none otherwise.
[[ -f $STUB_DIR/all_installed ]] || exit 1
for arg; do [[ $arg == -* ]] || echo "ii $arg"; done
STUB
# The script runs as root, whoever runs the test, so it never asks for sudo.
printf '#!/bin/sh\necho 0\n' >"$tmp/bin/id"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/sleep"
chmod +x "$tmp/bin"/*

lists_wait="install-deps.sh: waiting, up to ten minutes, for another package manager: \
/var/lib/apt/lists/lock is held by process 4242 (unattended-upgr)"
dpkg_wait="install-deps.sh: waiting, up to ten minutes, for another package manager: \
/var/lib/dpkg/lock-frontend is held by process 4343 (apt-get)"
new_apt_locked="E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4343 (apt-get)
E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
old_apt_locked="E: Could not get lock /var/lib/dpkg/lock - open (11: Resource temporarily unavailable)
E: Unable to lock the administration directory (/var/lib/dpkg/), is another process using it?"
update="apt-get update"
check="apt-get check (lock wait 0)"
install="apt-get install (lock wait 600)"

unmet="You might want to run 'apt --fix-broken install' to correct these.
The following packages have unmet dependencies:
 libglew-dev : Depends: libglew2.2 (= 2.2.0-4+b1) but it is not installed
E: Unmet dependencies. Try 'apt --fix-broken install' with no packages (or specify a solution)."

# Each case's set-up: what the stand-ins play, written into $stub.
nothing_waits() { :; }
lists_locked_three_times() { echo 3 >"$stub/update_locked"; }
database_locked() { printf '%s\n' "$new_apt_locked" >"$stub/check_error"; }
database_locked_older_apt() { printf '%s\n' "$old_apt_locked" >"$stub/check_error"; }
both_locked() {
  echo 1 >"$stub/update_locked"
  database_locked
}
check_finds_unmet_dependencies() { printf '%s\n' "$unmet" >"$stub/check_error"; }
update_fails() {
  echo "E: The repository 'x' does not have a Release file." >"$stub/update_error"
}
# Everything installed, and the locks held as if something would wait for them.
everything_installed() {
  touch "$stub/all_installed"
  echo 2 >"$stub/update_locked"
  database_locked
}

failures=0
# case NAME SET_UP EXPECTED_STATUS EXPECTED_LOG...: runs the script after the set-up and
# compares the log line by line.
case_() {
  local name=$1 set_up=$2 expected_status=$3 status=0
  shift 3
  stub=$tmp/stub
  rm -rf "$stub"
  mkdir "$stub"
  "$set_up"
  STUB_DIR=$stub PATH="$tmp/bin:$PATH" bash "$root/tools/install-deps.sh" \
    >/dev/null 2>>"$stub/log" || status=$?
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(cat "$stub/log" 2>/dev/null || true)
  if [[ $status != "$expected_status" || $actual != "$expected" ]]; then
    printf 'FAIL: %s: status %s (expected %s); log:\n%s\nexpected:\n%s\n' "$name" "$status" \
      "$expected_status" "$actual" "$expected" >&2
    failures=$((failures + 1))
  fi
}

case_ "nothing waits" nothing_waits 0 "$update" "$check" "$install"
case_ "lists locked" lists_locked_three_times 0 "$update" "$lists_wait" "$update" "$update" \
  "$update" "$check" "$install"
case_ "database locked" database_locked 0 "$update" "$check" "$dpkg_wait" "$install"
case_ "database locked, older apt" database_locked_older_apt 0 "$update" "$check" \
  "install-deps.sh: waiting, up to ten minutes, for another package manager: /var/lib/dpkg/lock is held" \
  "$install"
case_ "both locked" both_locked 0 "$update" "$lists_wait" "$update" "$check" "$dpkg_wait" \
  "$install"
# The install that follows reports the unmet dependencies itself; nothing is waited for.
case_ "apt-get check fails for another reason: no waiting message" \
  check_finds_unmet_dependencies 0 "$update" "$check" "$install"
case_ "update fails" update_fails 1 "$update" "E: The repository 'x' does not have a Release file."
case_ "everything installed" everything_installed 0

if ((failures)); then
  exit 1
fi
echo "install-deps.sh lock waits: all cases passed"
