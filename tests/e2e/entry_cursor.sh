#!/usr/bin/env bash
# A line entry in the window: Fast NPC Generation ("1", "1") asks for a profile. The entry
# cursor blinks there (one cell in swapped colours, on and off) in the cell where a typed
# character goes, and a typed digit is echoed there with the cursor blinking on after it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_expected "11" "$TMP/entry.txt"
e2e_expected "117" "$TMP/typed.txt"
e2e_wait_screen "$TMP/menu.txt"

# Where the digit goes: the one cell in which the two screens differ.
mapfile -t entry <"$TMP/entry.txt"
mapfile -t typed <"$TMP/typed.txt"
cells=()
for ((r = 0; r < 25; ++r)); do
    [ "${entry[r]}" = "${typed[r]}" ] && continue
    for ((c = 0; c < 80; ++c)); do
        [ "${entry[r]:c:1}" = "${typed[r]:c:1}" ] || cells+=("$((r + 1)) $((c + 1))")
    done
done
[ "${#cells[@]}" -eq 1 ] || e2e_fail "typing a digit changed ${#cells[@]} cells, not 1: ${cells[*]}"
read -r digit_row digit_column <<<"${cells[0]}"

e2e_key 1
e2e_key 1
e2e_wait_blink "$TMP/entry.txt"
[ "$CURSOR_ROW $CURSOR_COLUMN" = "$digit_row $digit_column" ] ||
    e2e_fail "the cursor blinks at $CURSOR_ROW/$CURSOR_COLUMN, not at $digit_row/$digit_column"
e2e_key 7
e2e_wait_blink "$TMP/typed.txt"
[ "$CURSOR_ROW $CURSOR_COLUMN" = "$digit_row $((digit_column + 1))" ] ||
    e2e_fail "after a digit the cursor blinks at $CURSOR_ROW/$CURSOR_COLUMN, not right after it"
e2e_pass
