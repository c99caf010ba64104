#!/usr/bin/env bash
# The main menu in the real window: black glyphs on white at the right cells.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start

# Pixel for pixel what the screen model holds after start-up.
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"

# And, independently of the headless run, where the menu's texts must land: the title from
# row 1 column 23 (after an indent of 22), the first item's "1" at row 4 column 26, nothing
# on the rows between.
"$PYTHON" "$TOOL" read "$TMP/shot.xwd" "$FONT" >"$TMP/read.txt"
title=$(sed -n 1p "$TMP/read.txt")
[ "$title" = "                      Z E L  R P G  U t i l i t i e s" ] ||
    e2e_fail "row 1 reads '$title'"
item=$(sed -n 4p "$TMP/read.txt")
[ "${item:25:1}" = "1" ] || e2e_fail "row 4 column 26 is '${item:25:1}', not 1: '$item'"
[ "${item:22:26}" = "   1. Character Generation" ] || e2e_fail "row 4 reads '$item'"
for row in 2 3; do
    [ -z "$(sed -n ${row}p "$TMP/read.txt")" ] || e2e_fail "row $row is not empty"
done

e2e_pass
