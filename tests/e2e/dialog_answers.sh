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

# A key the dialog does not know: it neither answers the dialog nor is kept for later.
# Either way one key would be left over, which the program (keeping keys in order) would
# take at the main menu before the "1" typed there below.
e2e_key 1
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

# All answered: the main menu, and the first key typed there is the first it takes.
e2e_expected "" "$TMP/menu.txt"
e2e_expected "1" "$TMP/after1.txt"
e2e_wait_screen "$TMP/menu.txt"
[ "$(e2e_dialogs)" -eq 5 ] || e2e_fail "$(e2e_dialogs) dialogs opened, not 5"
e2e_key 1
e2e_wait_screen "$TMP/after1.txt"

# A restart (any other key there) brings the first dialog back; Escape is No, which ends
# the run with status 3.
e2e_key 0
e2e_wait_dialogs 6
e2e_wait_text "Unhandled Error #53"
e2e_key Escape
e2e_wait_exit
[ "$APP_STATUS" -eq 3 ] || e2e_fail "the run ended with status $APP_STATUS, not 3, after No"

e2e_pass
