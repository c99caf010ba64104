#!/usr/bin/env bash
# The runtime-error dialog in the window. Without VERSION.TXT start-up raises five errors
# (the open, then one per option read), each a modal Yes/No dialog drawn over the screen.
# They are answered with "y", Enter, a click on Yes, "Y" and "y"; a digit typed while a
# dialog shows goes nowhere (not to the menu behind it). Escape answers No.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
rm "$RUN/VERSION.TXT"
e2e_start

e2e_wait_dialogs 1
e2e_wait_text "Unhandled Error #53" "Line: " "(in main module)" "File not found" "Continue?" \
    "[ Yes ]" "[ No ]"

# A key the dialog does not know: the dialog stays and the key is not kept for later.
e2e_key 1
sleep 0.3
[ "$(e2e_dialogs)" -eq 1 ] || e2e_fail "the digit answered the dialog"
e2e_find "Unhandled Error #53" >/dev/null || e2e_fail "the dialog went away after a digit"

e2e_key y
e2e_wait_dialogs 2
e2e_wait_text "Unhandled Error #52" "Bad file name or number"
e2e_key Return
e2e_wait_dialogs 3
e2e_wait_text "[ Yes ]"
e2e_click_text "[ Yes ]"
e2e_wait_dialogs 4
e2e_key Y
e2e_wait_dialogs 5
e2e_key y

# All answered: the main menu, and it stays (the digit typed into the first dialog would
# have chosen an item by now).
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"
sleep 0.5
e2e_wait_screen "$TMP/menu.txt" 1
[ "$(e2e_dialogs)" -eq 5 ] || e2e_fail "$(e2e_dialogs) dialogs opened, not 5"

# A restart brings the first dialog back; Escape is No, which ends the run with status 3.
e2e_key 0
e2e_wait_dialogs 6
e2e_wait_text "Unhandled Error #53"
e2e_key Escape
e2e_wait_exit 10
[ "$APP_STATUS" -eq 3 ] || e2e_fail "the run ended with status $APP_STATUS, not 3, after No"

e2e_pass
