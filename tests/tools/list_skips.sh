#!/usr/bin/env bash
# tools/list-skips.py reads what ctest --output-junit wrote and lists each test that
# skipped, with its reason: GoogleTest's GTEST_SKIP() message (tests found by
# gtest_discover_tests, which ctest counts as skipped by their output) and a script's
# "SKIP: " lines (a test with SKIP_RETURN_CODE); else the output's last line, else ctest's
# word for the skip. Passing and failing tests, and a test whose program is missing, are
# not listed; a test skipped alike in several builds is listed once with those builds; a
# build without results is passed over.
# A small project of its own, with a real GoogleTest program, is built and run by ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
cat >"$tmp/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(skips CXX)
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(skips skips.cpp)
target_link_libraries(skips PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(skips)
foreach(script said shown silent fails)
  add_test(NAME script.${script} COMMAND bash ${CMAKE_SOURCE_DIR}/${script}.sh)
  set_tests_properties(script.${script} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
add_test(NAME script.missing COMMAND ${CMAKE_SOURCE_DIR}/no-such-program)
CMAKE
cat >"$tmp/src/skips.cpp" <<'CPP'
#include <gtest/gtest.h>
#include <iostream>
TEST(Skips, WithReason) { GTEST_SKIP() << "needs <root> & \"more\""; }
TEST(Skips, OverTwoLines) {
    std::cout << "some output first\n";
    GTEST_SKIP() << "the first line\nthe second line";
}
TEST(Skips, WithoutReason) { GTEST_SKIP(); }
TEST(Runs, Passes) { std::cout << "Skipped\n"; }
TEST(Runs, Fails) { GTEST_FAIL() << "not a skip"; }
CPP
printf '%s\n' 'echo "SKIP: xdotool is not installed"' 'echo "SKIP: the font is missing" >&2' \
  'exit 77' >"$tmp/src/said.sh"
printf '%s\n' 'echo "looking for a display"' 'echo "no display here"' 'exit 77' >"$tmp/src/shown.sh"
printf '%s\n' 'exit 77' >"$tmp/src/silent.sh"
printf '%s\n' 'echo "SKIP: not really"' 'exit 1' >"$tmp/src/fails.sh"

cmake -S "$tmp/src" -B "$tmp/build" >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; exit 1; }
cmake --build "$tmp/build" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; exit 1; }
# ctest fails: one test fails and one program is missing, on purpose.
(cd "$tmp/build" && ctest --output-junit "$tmp/all.xml" >"$tmp/ctest.log" 2>&1) || true
(cd "$tmp/build" && ctest -R Passes --output-junit "$tmp/passes.xml" >>"$tmp/ctest.log" 2>&1) ||
  { cat "$tmp/ctest.log"; exit 1; }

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
  "Skipped tests (6), with their reasons:
  Skips.WithReason (default, asan): needs <root> & \"more\"
  Skips.OverTwoLines (default, asan): the first line the second line
  Skips.WithoutReason (default, asan): (GTEST_SKIP() gave no reason)
  script.said (default, asan): xdotool is not installed; the font is missing
  script.shown (default, asan): no display here
  script.silent (default, asan): SKIP_RETURN_CODE=77" \
  "default=$tmp/all.xml" "asan=$tmp/all.xml" "tsan=$tmp/no-such-results.xml"
case_ "a skip in one build of two" \
  "Skipped tests (6), with their reasons:
  Skips.WithReason (asan): needs <root> & \"more\"
  Skips.OverTwoLines (asan): the first line the second line
  Skips.WithoutReason (asan): (GTEST_SKIP() gave no reason)
  script.said (asan): xdotool is not installed; the font is missing
  script.shown (asan): no display here
  script.silent (asan): SKIP_RETURN_CODE=77" \
  "default=$tmp/passes.xml" "asan=$tmp/all.xml"
case_ "nothing skipped" "Skipped tests: none." "default=$tmp/passes.xml"
case_ "no results at all" "Skipped tests: none." "default=$tmp/no-such-results.xml"

if ((failures)); then
  cat "$tmp/ctest.log" >&2
  exit 1
fi
echo "list-skips.py: all cases passed"
