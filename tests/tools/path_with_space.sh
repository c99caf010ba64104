#!/usr/bin/env bash
# A checkout whose path holds a space runs every stage of tools/test.sh. From a copy of the
# sources under such a path:
# - the tsan preset hands the window's end-to-end tests a TSAN_OPTIONS that
#   ThreadSanitizer takes: a small program built with it runs with those options, which
#   name the suppressions file (a path it could not split or read would end it);
# - the fuzz preset configures, and compiles a source with its flags (the coverage
#   ignore list among them);
# - tools/fuzz.sh builds and runs every target, here stand-ins for cmake, install-deps.sh
#   and the fuzz targets that check each folder they are handed.
# Nothing of the program is built but the one object, so the test takes seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
skip=77
for tool in ninja clang++-16 python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh --tests --fuzz)"
    exit $skip
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
src="$tmp/a checkout"
mkdir "$src"
cp -R "$root/CMakeLists.txt" "$root/CMakePresets.json" "$root/src" "$root/data" "$root/tools" \
  "$root/tests" "$src/"

failures=0
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  [[ -z ${2:-} ]] || sed 's/^/| /' "$2" >&2
  failures=$((failures + 1))
}

# The tsan and fuzz presets, configured as tools/test.sh configures them, side by side.
(cd "$src" && cmake --preset fuzz) >"$tmp/fuzz.log" 2>&1 &
fuzz_configure=$!
if ! (cd "$src" && cmake --preset tsan) >"$tmp/tsan.log" 2>&1; then
  fail "the tsan preset does not configure" "$tmp/tsan.log"
else
  ctest --test-dir "$src/build-tsan" -L e2e --show-only=json-v1 >"$tmp/tests.json"
  # Every end-to-end test's TSAN_OPTIONS, one a line.
  python3 - "$tmp/tests.json" >"$tmp/options" <<'PY'
import json, sys
for test in json.load(open(sys.argv[1]))["tests"]:
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for setting in prop["value"]:
                if setting.startswith("TSAN_OPTIONS="):
                    print(setting[len("TSAN_OPTIONS="):])
PY
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$src/build-tsan/CMakeCache.txt")
  printf '%s\n' '#include <thread>' 'int main() { std::thread([] {}).join(); }' >"$tmp/tiny.cpp"
  if [[ ! -s $tmp/options ]]; then
    fail "the end-to-end tests of the tsan preset are handed no TSAN_OPTIONS"
  elif ! "$compiler" -fsanitize=thread -o "$tmp/tiny" "$tmp/tiny.cpp" >"$tmp/tiny.log" 2>&1; then
    fail "$compiler cannot build a program with ThreadSanitizer" "$tmp/tiny.log"
  elif ! "$tmp/tiny" >"$tmp/tiny.log" 2>&1; then
    echo "SKIP: a program built with ThreadSanitizer does not run on this machine:"
    sed 's/^/SKIP: | /' "$tmp/tiny.log"
    exit $skip
  else
    while IFS= read -r options; do
      if ! TSAN_OPTIONS=$options "$tmp/tiny" >"$tmp/tiny.log" 2>&1; then
        fail "ThreadSanitizer refuses the end-to-end tests' TSAN_OPTIONS: $options" "$tmp/tiny.log"
      elif [[ $options != *tsan-window.supp* ]]; then
        fail "the end-to-end tests' TSAN_OPTIONS name no suppressions file: $options"
      fi
    done < <(sort -u "$tmp/options")
  fi
fi

# One object of the fuzz build.
if ! wait "$fuzz_configure"; then
  fail "the fuzz preset does not configure" "$tmp/fuzz.log"
else
  object=$(ninja -C "$src/build-fuzz" -t targets all | grep -o '^[^:]*stop_signals\.cpp\.o' | head -n 1)
  if [[ -z $object ]]; then
    fail "the fuzz build has no object of src/signals/stop_signals.cpp"
  elif ! ninja -C "$src/build-fuzz" "$object" >"$tmp/fuzz.log" 2>&1; then
    fail "the fuzz build cannot compile $object" "$tmp/fuzz.log"
  fi
fi

# tools/fuzz.sh, from the same path, with everything it runs stood in for.
mkdir -p "$tmp/bin"
printf '%s\n' '#!/usr/bin/env bash' 'exit 0' >"$src/tools/install-deps.sh"
cat >"$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
# "--preset fuzz" makes the build folder; "--build DIR ... --target T..." makes in DIR a
# stand-in for each target T.
if [[ $1 == --preset ]]; then
  mkdir -p build-fuzz
  exit 0
fi
[[ $1 == --build ]] || exit 1
dir=$2
shift 2
while (($#)) && [[ $1 != --target ]]; do shift; done
(($#)) && shift
for target; do
  cp "$FAKE_TARGET" "$dir/$target"
  chmod +x "$dir/$target"
done
STUB
cat >"$tmp/fake-target" <<'STUB'
#!/usr/bin/env bash
# Stands in for a libFuzzer target: the folders it is handed (its corpora, the prefix of its
# findings, its TMPDIR) must all be there; then it says what libFuzzer says at its end.
for arg; do
  case $arg in
    -artifact_prefix=*) [[ -d ${arg#-artifact_prefix=} ]] || { echo "no folder: $arg" >&2; exit 1; } ;;
    -*) ;;
    *) [[ -d $arg ]] || { echo "no corpus: $arg" >&2; exit 1; } ;;
  esac
done
[[ -d ${TMPDIR:-} ]] || { echo "no TMPDIR: ${TMPDIR:-}" >&2; exit 1; }
echo "#7 DONE cov: 12 ft: 34 corp: 1/1b exec/s: 7" >&2
echo "stat::number_of_executed_units: 7" >&2
echo "stat::average_exec_per_sec:     7" >&2
STUB
chmod +x "$tmp/bin/cmake"
if ! FAKE_TARGET="$tmp/fake-target" PATH="$tmp/bin:$PATH" bash "$src/tools/fuzz.sh" 1 \
  >"$tmp/fuzz-sh.log" 2>&1; then
  fail "tools/fuzz.sh fails from a path with a space" "$tmp/fuzz-sh.log"
else
  targets=$(grep -c '^fuzz_[a-z_]* *7 executions *7/s  coverage *12 edges *34 features  findings 0$' \
    "$tmp/fuzz-sh.log" || true)
  [[ $targets == 6 ]] || fail "tools/fuzz.sh ran $targets targets of 6 as it should" "$tmp/fuzz-sh.log"
fi

if ((failures)); then
  exit 1
fi
echo "a checkout under a path with a space: the tsan and fuzz presets and tools/fuzz.sh work"
