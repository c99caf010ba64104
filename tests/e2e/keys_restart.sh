#!/usr/bin/env bash
# Keys typed into the window reach the program: "1" opens what the headless run shows after
# "1", "0" and a letter there restart the program, a letter at the main menu too (which
# reads VERSION.TXT again), "n" answers the error dialog with No and ends the run with
# status 3.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start

e2e_expected "" "$TMP/menu.txt"
e2e_expected "1" "$TMP/after1.txt"
e2e_wait_screen "$TMP/menu.txt"

e2e_key 1
e2e_wait_screen "$TMP/after1.txt"
e2e_key 0
e2e_wait_screen "$TMP/menu.txt"
e2e_key 1
e2e_wait_screen "$TMP/after1.txt"
e2e_key x
e2e_wait_screen "$TMP/menu.txt"
[ "$(e2e_dialogs)" -eq 0 ] || e2e_fail "an error dialog opened: $(cat "$TMP/app.err")"

# The restart is real: without its options file the next start-up reports it. The menu
# shown after "x" comes after that restart's reading of the file, so the file goes now.
rm "$RUN/VERSION.TXT"
e2e_key q
e2e_wait_dialogs 1
e2e_wait_text "Unhandled Error #53"
e2e_key n
e2e_wait_exit
[ "$APP_STATUS" -eq 3 ] || e2e_fail "the run ended with status $APP_STATUS, not 3, after No"

e2e_pass
