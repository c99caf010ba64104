#!/usr/bin/env bash
# The window destroyed from outside (not closed through the window manager's close
# request, but taken away by another program) ends the run as a close does: status 0,
# with a sheet written before it complete on disk; also while an error dialog waits.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"
# A fast NPC's road writes its sheet; then the window is destroyed at the main menu.
e2e_fast_npc_road "$TMP/menu.txt"
xdotool windowclose "$WIN" 2>/dev/null || e2e_fail "xdotool could not destroy the window"
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "destroyed at the menu, the run ended with status $APP_STATUS"
shopt -s nullglob
sheets=("$RUN"/*.doc)
[ "${#sheets[@]}" -eq 1 ] || e2e_fail "expected one sheet, found: $(ls "$RUN")"
[ "$(tail -c 7 "${sheets[0]}" | tr '\r\n' 'RN')" = "END,0RN" ] ||
    e2e_fail "the sheet does not end with the record's end mark"

rm "$RUN/VERSION.TXT"
e2e_start
e2e_wait_dialogs 1
e2e_wait_text "Unhandled Error #53"
xdotool windowclose "$WIN" 2>/dev/null || e2e_fail "xdotool could not destroy the window"
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "destroyed during a dialog, the run ended with status $APP_STATUS"
[ "$(e2e_dialogs)" -eq 1 ] || e2e_fail "dialogs went on after the window was gone: $(e2e_dialogs)"

e2e_pass
