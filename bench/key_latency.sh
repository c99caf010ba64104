#!/usr/bin/env bash
# Not a pass/fail test: how long a key takes to show its screen in the window (see
# key_latency.py). Usage: key_latency.sh PATH/TO/zel-rpg PATH/TO/zel-headless [ROUNDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$1" "$2"
e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"
"$PYTHON" "$(dirname "$0")/key_latency.py" "$WIN" "${3:-20}" || e2e_fail "the latency could not be measured"
