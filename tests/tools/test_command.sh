#!/usr/bin/env bash
# tools/test.sh asks for the packages of every stage, fuzzing's included, in one call
# before it configures or builds anything, and stops there when they cannot be had. It
# lists the skipped tests with their reasons after the last ctest summary and before its
# closing "All tests passed.", and, when a stage fails, after that stage's error.
# The test.sh under test is a copy beside stand-ins for install-deps.sh and fuzz.sh, and
# runs with stand-ins for cmake and ctest first in PATH; all of them only write what they
# are asked into one log, with test.sh's own output, in order. The ctest stand-in writes,
# for the preset named in FAIL_PRESET, a failing summary. The skip list is the real
# tools/list-skips.py's, from ctest's JUnit output of two tests, one that skips.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo/tools" "$tmp/bin"
cp "$root/tools/test.sh" "$root/tools/list-skips.py" "$tmp/repo/tools/"
cat >"$tmp/repo/tools/install-deps.sh" <<'STUB'
#!/usr/bin/env bash
echo "install-deps.sh $*" >>"$LOG"
exit "${DEPS_STATUS:-0}"
STUB
cat >"$tmp/repo/tools/fuzz.sh" <<'STUB'
#!/usr/bin/env bash
echo "fuzz.sh $*" >>"$LOG"
STUB
cat >"$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$LOG"
STUB
cat >"$tmp/bin/ctest" <<'STUB'
#!/usr/bin/env bash
preset= junit=
while (($#)); do
  case $1 in
    --preset) preset=$2; shift 2 ;;
    --output-junit) junit=$2; shift 2 ;;
    *) shift ;;
  esac
done
echo "ctest $preset" >>"$LOG"
mkdir -p "$(dirname "$junit")"
sed "s/SUITE/$preset/" "$JUNIT" >"$junit"
if [[ $preset == "${FAIL_PRESET:-}" ]]; then
  echo "50% tests passed, 1 tests failed out of 2" >>"$LOG"
  exit 8
fi
echo "100% tests passed, 0 tests failed out of 2" >>"$LOG"
STUB
# What ctest --output-junit writes for a GoogleTest test that skipped and one that passed.
cat >"$tmp/junit.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="SUITE" tests="2" failures="0" disabled="0" skipped="1" hostname="" time="0">
	<testcase name="Files.AsAnotherUser" classname="Files.AsAnotherUser" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>[ RUN      ] Files.AsAnotherUser
/src/files_test.cpp:12: Skipped
only root can act as another user

[  SKIPPED ] Files.AsAnotherUser (0 ms)
</system-out>
	</testcase>
	<testcase name="Files.Plain" classname="Files.Plain" time="0.01" status="run">
		<system-out></system-out>
	</testcase>
</testsuite>
XML
chmod +x "$tmp/repo/tools"/*.sh "$tmp/bin"/*

failures=0
# case NAME EXPECTED_STATUS VARIABLES EXPECTED_LOG...: runs the copy of test.sh with those
# variables (words NAME=VALUE) set.
case_() {
  local name=$1 expected_status=$2 vars=() status=0
  read -r -a vars <<<"$3"
  shift 3
  : >"$tmp/log"
  rm -rf "$tmp/repo/build" "$tmp/repo/build-"*
  env "${vars[@]}" LOG="$tmp/log" JUNIT="$tmp/junit.xml" PATH="$tmp/bin:$PATH" \
    bash "$tmp/repo/tools/test.sh" >>"$tmp/log" 2>&1 || status=$?
  local expected actual
  expected=$(printf '%s\n' "$@")
  actual=$(grep -v '^cmake --build\|^cmake --preset' "$tmp/log" || true)
  if [[ $status != "$expected_status" || $actual != "$expected" ]]; then
    printf 'FAIL: %s: status %s (expected %s); log:\n%s\nexpected:\n%s\n' "$name" "$status" \
      "$expected_status" "$actual" "$expected" >&2
    failures=$((failures + 1))
  fi
  # Nothing is configured before the packages are asked for.
  if [[ $(head -n 1 "$tmp/log") != "install-deps.sh --tests --fuzz" ]]; then
    printf 'FAIL: %s: the first step was not the one call for every package:\n%s\n' "$name" \
      "$(head -n 3 "$tmp/log")" >&2
    failures=$((failures + 1))
  fi
}

skips=(
  "Skipped tests (1), with their reasons:"
  "  Files.AsAnotherUser (default, asan, tsan): only root can act as another user"
)
case_ "packages missing: a stop before anything is configured" 1 "DEPS_STATUS=1" \
  "install-deps.sh --tests --fuzz"
case_ "a stage fails: the skips of the stages that ran, after its error" 8 "FAIL_PRESET=asan" \
  "install-deps.sh --tests --fuzz" \
  "ctest default" "100% tests passed, 0 tests failed out of 2" \
  "ctest asan" "50% tests passed, 1 tests failed out of 2" \
  "Skipped tests (1), with their reasons:" \
  "  Files.AsAnotherUser (default, asan): only root can act as another user"
case_ "all passes: the skips after the last summary, then the closing line" 0 "" \
  "install-deps.sh --tests --fuzz" \
  "ctest default" "100% tests passed, 0 tests failed out of 2" \
  "ctest asan" "100% tests passed, 0 tests failed out of 2" \
  "ctest tsan" "100% tests passed, 0 tests failed out of 2" \
  "fuzz.sh 15" "${skips[@]}" "All tests passed."
# The presets configured in the run that passed, in the order of the stages.
presets=$(sed -n 's/^cmake --preset \([a-z]*\) .*/\1/p' "$tmp/log" | tr '\n' ' ')
if [[ $presets != "fence default asan tsan fuzz " ]]; then
  printf 'FAIL: the presets configured, in order: %s\n' "$presets" >&2
  failures=$((failures + 1))
fi

if ((failures)); then
  exit 1
fi
echo "test.sh's order and skip list: all cases passed"
