#!/usr/bin/env bash
# Closing the window (the WM_DELETE_WINDOW request of a window manager) ends the program
# with status 0: at the main menu, and while an error dialog waits for its answer. A signal
# that asks the program to end (SIGTERM, SIGINT, SIGHUP) ends the run the same way, at once
# though the logic sleeps in its key wait, and then the program by that signal.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"
e2e_close
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "closed at the menu, the run ended with status $APP_STATUS"

for signal in TERM INT HUP; do
    e2e_start
    e2e_wait_screen "$TMP/menu.txt"
    kill -s "$signal" "$APP_PID"
    e2e_wait_exit
    expected=$((128 + $(kill -l "$signal")))
    [ "$APP_STATUS" -eq "$expected" ] ||
        e2e_fail "SIG$signal at the menu: status $APP_STATUS, not $expected"
    [ ! -s "$TMP/app.err" ] || e2e_fail "SIG$signal at the menu: $(cat "$TMP/app.err")"
done

rm "$RUN/VERSION.TXT"
e2e_start
e2e_wait_dialogs 1
e2e_wait_text "Unhandled Error #53"
e2e_close
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "closed during a dialog, the run ended with status $APP_STATUS"
[ "$(e2e_dialogs)" -eq 1 ] || e2e_fail "dialogs went on after the close: $(e2e_dialogs)"

e2e_pass
