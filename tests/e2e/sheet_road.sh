#!/usr/bin/env bash
# The first road end to end in the real window: main menu 1, submenu 1, a typed profile,
# a race, sex, relation, combatant and experience; the record sheet is on disk, complete,
# when the main menu comes back.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start

e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"

e2e_fast_npc_road "$TMP/menu.txt"
kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended on the road"
[ "$(e2e_dialogs)" -eq 0 ] || e2e_fail "an error dialog opened: $(cat "$TMP/app.err")"

# The random draws follow the real clock, so only the title is known in advance.
shopt -s nullglob
sheets=("$RUN"/"Ally, Human, Soldier, Average "*.doc)
[ "${#sheets[@]}" -eq 1 ] || e2e_fail "expected one sheet, found: $(ls "$RUN")"
sheet=${sheets[0]}
head -c 200 "$sheet" | grep -q $'\r\n' || e2e_fail "the sheet has no CR LF line ends"
grep -q 'S K I L L S' "$sheet" || e2e_fail "the sheet has no skill section"
[ "$(tail -c 7 "$sheet" | tr '\r\n' 'RN')" = "END,0RN" ] || e2e_fail "the sheet does not end with the record's end mark"

e2e_close
e2e_wait_exit
[ "$APP_STATUS" -eq 0 ] || e2e_fail "the run ended with status $APP_STATUS after the close"
e2e_pass
