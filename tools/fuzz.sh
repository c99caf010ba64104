#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each for SECONDS (default 60) from
# its committed seeds (new inputs go to build-fuzz/corpus/, not into the repository).
# Prints one line per target; every crashing, hanging or leaking input is kept under
# build-fuzz/findings/<target>/ (earlier findings stay there and are not counted again).
# Exits non-zero when any target found something.
# Usage: bash tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
all=(fuzz_record fuzz_rule_options fuzz_file_items fuzz_line_entry fuzz_format fuzz_program)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
build="$root/build-fuzz"

"$root/tools/install-deps.sh" --fuzz
# The "fuzz" preset of CMakePresets.json: clang, the fuzzer's coverage and the sanitizers.
(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 1; }

# Far above the slowest correct input (a whole run with sheets, under the sanitizers, on
# a busy machine), so that only a hang reaches it.
timeout_of() {
  case "$1" in
    fuzz_record | fuzz_program | fuzz_rule_options) echo 30 ;;
    *) echo 5 ;;
  esac
}

# The whole-run targets write and remove files for every input: where the machine has a
# memory file system at /dev/shm their working directories go there, since on a disk the
# file system's journal took more time than the program's run.
work_base="$build/tmp"
[[ -d /dev/shm && -w /dev/shm ]] && work_base=/dev/shm

status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" findings="$build/findings/$t" tmp="$build/tmp/$t" log="$build/logs/$t.log"
  rm -rf "$tmp"
  mkdir -p "$corpus" "$findings" "$tmp" "$build/logs"
  touch "$tmp/started"
  work=$(mktemp -d "$work_base/zel-fuzz-$t.XXXXXX")
  set +e
  TMPDIR="$work" UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/$t" -max_total_time="$seconds" -timeout="$(timeout_of "$t")" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$root/tests/fuzz/corpus/$t" \
    >"$log" 2>&1
  rc=$?
  set -e
  found=$(find "$findings" -type f -newer "$tmp/started" | wc -l)
  rm -rf "$tmp" "$work"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  printf '%-18s %10s executions %6s/s  coverage %5s edges %6s features  findings %s\n' \
    "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${features:-?}" "$found"
  if ((rc != 0 || found != 0)); then
    status=1
    grep -E 'FUZZ FINDING|ERROR:|runtime error|SUMMARY|Test unit written' "$log" | head -8 | sed 's/^/    /' || true
    echo "    full log: $log"
  fi
done
exit $status
