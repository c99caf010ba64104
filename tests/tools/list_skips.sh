#!/usr/bin/env bash
# tools/list-skips.py reads what ctest --output-junit wrote and lists each test that
# skipped, with its reason: GoogleTest's GTEST_SKIP() message (tests found by
# gtest_discover_tests, which ctest counts as skipped by their output) without the trace
# lines of SCOPED_TRACE; a script's "SKIP: " lines (a test with SKIP_RETURN_CODE); else the
# output's last line, else ctest's word for the skip. Passing and failing tests, and a test
# whose program is missing, are not listed. Each test is listed once: a skip alike in
# several builds with those builds, a temporary folder of the run's own (another in each
# build) read alike, and a test with another reason in each build with each reason and its
# builds. A build without results is passed over.
# The JUnit files are those ctest wrote for a small project of GoogleTest tests and scripts
# (tests/fixtures/skips/record.sh made them), as two builds, and once with only a test that
# passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures="$root/tests/fixtures/skips"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
# case NAME EXPECTED_LINES ARGS...: the lister's output and status 0 for those arguments.
case_() {
  local name=$1 expected=$2 actual status=0
  shift 2
  actual=$(python3 "$root/tools/list-skips.py" "$@" 2>&1) || status=$?
  if [[ $status != 0 || $actual != "$expected" ]]; then
    printf 'FAIL: %s: status %s; output:\n%s\nexpected:\n%s\n' "$name" "$status" "$actual" \
      "$expected" >&2
    failures=$((failures + 1))
  fi
}

case_ "every kind of skip, in two builds and one without results" \
  "Skipped tests (9), with their reasons:
  Skips.WithReason (default, asan): needs <root> & \"more\"
  Skips.OverTwoLines (default, asan): the first line the second line
  Skips.WithoutReason (default, asan): (GTEST_SKIP() gave no reason)
  Skips.NamesATemporaryFolder (default, asan): setfacl cannot give <tmp>/sheets a default ACL here
  Skips.UnderATrace (default, asan): the file system takes no user attributes
  Skips.OtherReasonInEachBuild (default, asan): in default: not in this build: default; in asan: not in this build: asan
  script.said (default, asan): xdotool is not installed; the font is missing
  script.shown (default, asan): no display here
  script.silent (default, asan): SKIP_RETURN_CODE=77" \
  "default=$fixtures/default.xml" "asan=$fixtures/asan.xml" "tsan=$tmp/no-such-results.xml"
case_ "a skip in one build of two" \
  "Skipped tests (9), with their reasons:
  Skips.WithReason (asan): needs <root> & \"more\"
  Skips.OverTwoLines (asan): the first line the second line
  Skips.WithoutReason (asan): (GTEST_SKIP() gave no reason)
  Skips.NamesATemporaryFolder (asan): setfacl cannot give <tmp>/sheets a default ACL here
  Skips.UnderATrace (asan): the file system takes no user attributes
  Skips.OtherReasonInEachBuild (asan): not in this build: asan
  script.said (asan): xdotool is not installed; the font is missing
  script.shown (asan): no display here
  script.silent (asan): SKIP_RETURN_CODE=77" \
  "default=$fixtures/passes.xml" "asan=$fixtures/asan.xml"
case_ "a reason of two builds and another between them: the builds in their order" \
  "Skipped tests (9), with their reasons:
  Skips.WithReason (default, asan, tsan): needs <root> & \"more\"
  Skips.OverTwoLines (default, asan, tsan): the first line the second line
  Skips.WithoutReason (default, asan, tsan): (GTEST_SKIP() gave no reason)
  Skips.NamesATemporaryFolder (default, asan, tsan): setfacl cannot give <tmp>/sheets a default ACL here
  Skips.UnderATrace (default, asan, tsan): the file system takes no user attributes
  Skips.OtherReasonInEachBuild (default, asan, tsan): in default, tsan: not in this build: default; in asan: not in this build: asan
  script.said (default, asan, tsan): xdotool is not installed; the font is missing
  script.shown (default, asan, tsan): no display here
  script.silent (default, asan, tsan): SKIP_RETURN_CODE=77" \
  "default=$fixtures/default.xml" "asan=$fixtures/asan.xml" "tsan=$fixtures/default.xml"
case_ "nothing skipped" "Skipped tests: none." "default=$fixtures/passes.xml"
case_ "no results at all" "Skipped tests: none." "default=$tmp/no-such-results.xml"

if ((failures)); then
  exit 1
fi
echo "list-skips.py: all cases passed"
