#!/usr/bin/env bash
# Closing the window (the WM_DELETE_WINDOW request of a window manager) ends the program
# with status 0: at the main menu, and while an error dialog waits for its answer.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"
e2e_close
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "closed at the menu, the run ended with status $APP_STATUS"

rm "$RUN/VERSION.TXT"
e2e_start
e2e_wait_dialogs 1
e2e_wait_text "Unhandled Error #53"
e2e_close
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "closed during a dialog, the run ended with status $APP_STATUS"
[ "$(e2e_dialogs)" -eq 1 ] || e2e_fail "dialogs went on after the close: $(e2e_dialogs)"

e2e_pass
