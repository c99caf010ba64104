#!/usr/bin/env bash
# A line entry in the window: Fast NPC Generation ("1", "1") asks for a profile. The entry
# cursor blinks there (one cell in swapped colours, on and off), and a typed digit is echoed
# with the cursor blinking on after it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_expected "11" "$TMP/entry.txt"
e2e_expected "117" "$TMP/typed.txt"
e2e_wait_screen "$TMP/menu.txt"

e2e_key 1
e2e_key 1
e2e_wait_blink "$TMP/entry.txt"
e2e_key 7
e2e_wait_blink "$TMP/typed.txt"
e2e_pass
