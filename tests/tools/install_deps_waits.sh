#!/usr/bin/env bash
# tools/install-deps.sh says once, on standard error, when it starts to wait for another
# package manager, and for which lock and holder: while apt-get update finds the lists
# locked, and before an install that will wait for the package database. It says nothing
# when nothing waits, and stops on any other failure of the update.
# apt-get, dpkg-query, sudo and sleep are stand-ins that play a package manager and write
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
    if [[ -f $STUB_DIR/check_locked ]]; then
      cat "$STUB_DIR/check_locked" >&2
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
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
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

failures=0
# case NAME UPDATE_LOCKED CHECK_OUTPUT EXPECTED_STATUS EXPECTED_LOG...: runs the script
# with the lists locked for UPDATE_LOCKED updates, the package database locked when
# CHECK_OUTPUT is not empty (apt-get's complaint), and compares the log line by line.
case_() {
  local name=$1 update_locked=$2 check_output=$3 expected_status=$4 status=0
  shift 4
  rm -rf "$tmp/stub"
  mkdir "$tmp/stub"
  echo "$update_locked" >"$tmp/stub/update_locked"
  [[ -z $check_output ]] || printf '%s\n' "$check_output" >"$tmp/stub/check_locked"
  [[ $name != "everything installed" ]] || touch "$tmp/stub/all_installed"
  [[ $name != "update fails" ]] || echo "E: The repository 'x' does not have a Release file." \
    >"$tmp/stub/update_error"
  STUB_DIR=$tmp/stub PATH="$tmp/bin:$PATH" bash "$root/tools/install-deps.sh" \
    >/dev/null 2>>"$tmp/stub/log" || status=$?
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(cat "$tmp/stub/log" 2>/dev/null || true)
  if [[ $status != "$expected_status" || $actual != "$expected" ]]; then
    printf 'FAIL: %s: status %s (expected %s); log:\n%s\nexpected:\n%s\n' "$name" "$status" \
      "$expected_status" "$actual" "$expected" >&2
    failures=$((failures + 1))
  fi
}

case_ "nothing waits" 0 "" 0 "$update" "$check" "$install"
case_ "lists locked" 3 "" 0 "$update" "$lists_wait" "$update" "$update" "$update" "$check" \
  "$install"
case_ "database locked" 0 "$new_apt_locked" 0 "$update" "$check" "$dpkg_wait" "$install"
case_ "database locked, older apt" 0 "$old_apt_locked" 0 "$update" "$check" \
  "install-deps.sh: waiting, up to ten minutes, for another package manager: /var/lib/dpkg/lock is held" \
  "$install"
case_ "both locked" 1 "$new_apt_locked" 0 "$update" "$lists_wait" "$update" "$check" \
  "$dpkg_wait" "$install"
case_ "update fails" 0 "" 1 "$update" "E: The repository 'x' does not have a Release file."
case_ "everything installed" 2 "$new_apt_locked" 0

if ((failures)); then
  exit 1
fi
echo "install-deps.sh lock waits: all cases passed"
