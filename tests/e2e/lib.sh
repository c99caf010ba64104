# Shared by the end-to-end tests of the zel-rpg window (sourced, not run).
#
# Each test gets its own Xvfb (a free display picked by Xvfb itself), its own temporary
# working directory holding a copy of VERSION.TXT, and the program started there. The
# screen is read back from `xwd` dumps of the window by screen_tool.py, which matches every
# 8 x 16 cell against GNU Unifont's glyphs. What the window should show comes from
# zel-headless run with the same keys: the window must draw exactly the screen model.
#
# Every wait polls for a state (a screen, a cursor seen on and off, a dialog, the program's
# end) and gives up at one deadline, the test's own: ctest stops a test at its TIMEOUT
# (CMakeLists.txt passes it on as ZEL_E2E_TIMEOUT), and the deadline comes E2E_RESERVE
# seconds before that, so that a test that hangs still says what it waited for, and shows
# the window, before it is killed. However slow the machine, no wait ends sooner.
#
# Usage in a test:  source lib.sh; e2e_init "$@"; e2e_start; ... ; e2e_pass
# Exit codes: 0 pass, 1 fail, 77 skipped (a tool is missing).

set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(cd "$E2E_DIR/../.." && pwd)
# The font the program was built with (CTest passes it on).
FONT=${ZEL_FONT_HEX:-/usr/share/unifont/unifont.hex}
# The system interpreter starts in a fraction of the time a version-manager shim needs,
# and the tool needs nothing beyond the standard library.
if [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; else PYTHON=python3; fi
TOOL="$E2E_DIR/screen_tool.py"

# The time a failure takes to report (a dump of the window read back, a PNG) and to clean
# up, on a slow machine.
E2E_RESERVE=15
E2E_TIMEOUT=${ZEL_E2E_TIMEOUT:-90}
E2E_BUDGET=$((E2E_TIMEOUT - E2E_RESERVE))
# Microseconds since the epoch, whatever the locale's decimal mark.
e2e_now_us() { E2E_NOW_US=${EPOCHREALTIME//[.,]/}; }
e2e_now_us
E2E_DEADLINE_US=$((E2E_NOW_US + E2E_BUDGET * 1000000))
# The same deadline in seconds, for screen_tool.py.
E2E_DEADLINE="$((E2E_DEADLINE_US / 1000000)).$(printf %06d $((E2E_DEADLINE_US % 1000000)))"
# How often a wait looks again at a process or a file (each look is a fork or two).
E2E_POLL=0.05

XVFB_PID=""
APP_PID=""
APP_STATUS=""
WIN=""

e2e_skip() {
    echo "SKIP: $*"
    exit 77
}

e2e_fail() {
    exec >&2  # also seen when the caller had silenced stdout
    echo "FAIL: $*"
    if [ -n "$WIN" ] && e2e_running; then
        if xwd -id "$WIN" -silent >"$TMP/fail.xwd" 2>/dev/null; then
            echo "--- the window shows:"
            "$PYTHON" "$TOOL" read "$TMP/fail.xwd" "$FONT" 2>&1 | sed 's/^/| /'
            local png="${TMPDIR:-/tmp}/zel-e2e-$(basename "$0" .sh)-$$.png"
            "$PYTHON" "$TOOL" png "$TMP/fail.xwd" "$png" && echo "--- screenshot kept: $png"
        fi
    fi
    if [ -s "$TMP/app.err" ]; then
        echo "--- the program's stderr:"
        sed 's/^/| /' "$TMP/app.err"
    fi
    exit 1
}

# e2e_late: true once the test's deadline has passed.
e2e_late() {
    e2e_now_us
    [ "$E2E_NOW_US" -ge "$E2E_DEADLINE_US" ]
}

# e2e_fail_late STATE: the failure of a wait that reached the deadline.
e2e_fail_late() {
    e2e_fail "$1: not within the test's limit ($E2E_BUDGET s of its ctest TIMEOUT of $E2E_TIMEOUT s)"
}

e2e_running() {
    [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null
}

e2e_pass() {
    echo "PASS: $(basename "$0" .sh)"
    exit 0
}

e2e_cleanup() {
    if e2e_running; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    [ -n "${TMP:-}" ] && rm -rf "$TMP"
}

# e2e_init ZEL_RPG ZEL_HEADLESS: checks the tools, starts Xvfb, prepares the directories.
e2e_init() {
    [ $# -ge 2 ] || { echo "usage: $0 PATH/TO/zel-rpg PATH/TO/zel-headless"; exit 2; }
    # Absolute: the program runs in its own working directory.
    APP=$(readlink -f "$1")
    HEADLESS=$(readlink -f "$2")
    local tool
    for tool in Xvfb xdotool xwd timeout; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (apt: xvfb, xdotool, x11-apps)"
    done
    command -v "$PYTHON" >/dev/null 2>&1 || e2e_skip "python3 is not installed"
    [ -r "$FONT" ] || e2e_skip "$FONT is missing (apt: unifont)"
    [ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
    [ -x "$HEADLESS" ] || { echo "FAIL: no program at $HEADLESS"; exit 1; }
    [ "$E2E_BUDGET" -gt 0 ] || { echo "FAIL: a TIMEOUT of $E2E_TIMEOUT s leaves no time"; exit 1; }

    TMP=$(mktemp -d "${TMPDIR:-/tmp}/zel-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    RUN="$TMP/run"   # the program's working directory
    mkdir -p "$RUN" "$TMP/headless"
    cp "$SOURCE_DIR/data/workdir/VERSION.TXT" "$RUN/"

    # -noreset: the server must not start over each time its last client (xdotool, xwd)
    # leaves, or a client connecting just then is refused.
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$TMP/display" \
        2>"$TMP/xvfb.log" &
    XVFB_PID=$!
    # Xvfb writes the display's number once it accepts clients.
    until [ -s "$TMP/display" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || { cat "$TMP/xvfb.log"; e2e_fail "Xvfb ended at its start"; }
        e2e_late && { cat "$TMP/xvfb.log"; e2e_fail_late "Xvfb's display"; }
        sleep "$E2E_POLL"
    done
    export DISPLAY=":$(head -n1 "$TMP/display")"
}

# e2e_start: runs zel-rpg in $RUN and waits for its window, which is then moved to the
# screen's corner so that a dump of it holds all 640 x 400 pixels.
e2e_start() {
    (cd "$RUN" && exec "$APP" >"$TMP/app.out" 2>"$TMP/app.err") &
    APP_PID=$!
    WIN=""
    # --onlyvisible: mapped, so that keys sent to it from now on are not lost.
    until WIN=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n1) &&
        [ -n "$WIN" ]; do
        e2e_running || e2e_fail "zel-rpg ended before its window showed"
        e2e_late && e2e_fail_late "a window captioned Untitled"
        sleep "$E2E_POLL"
    done
    xdotool windowmove "$WIN" 0 0 2>/dev/null
    local geometry
    geometry=$(xdotool getwindowgeometry "$WIN" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "640x400" ] || e2e_fail "the window is '$geometry', not 640x400"
}

# e2e_expected KEYS OUT: the screen that zel-headless ends on after KEYS (its notation),
# in a fresh directory holding VERSION.TXT only when the run directory holds it.
e2e_expected() {
    local keys=$1 out=$2 dir="$TMP/headless/$RANDOM$RANDOM" left
    mkdir -p "$dir"
    [ -e "$RUN/VERSION.TXT" ] && cp "$RUN/VERSION.TXT" "$dir/"
    e2e_now_us
    left=$(((E2E_DEADLINE_US - E2E_NOW_US) / 1000000))
    [ "$left" -gt 0 ] || e2e_fail_late "zel-headless's screen for keys '$keys'"
    (cd "$dir" && timeout "$left" "$HEADLESS" --keys "$keys" --screens screens.txt >/dev/null 2>&1)
    [ $? -eq 124 ] && e2e_fail_late "zel-headless's screen for keys '$keys'"
    # The last screen of the dump: the 25 rows after its last header.
    awk '/^--- screen [0-9]+ ---$/ { n = 0; next } { rows[++n] = $0 }
         END { for (i = 1; i <= 25; ++i) print rows[i] }' "$dir/screens.txt" >"$out"
    [ "$(wc -l <"$out")" -eq 25 ] || e2e_fail "zel-headless gave no screen for keys '$keys'"
}

# e2e_watch WHAT STATE...: waits until the window shows STATE (see screen_tool.py wait);
# on a failure names WHAT. The last dump of the window stays in $TMP/shot.xwd, what the
# tool printed in $TMP/watch.log.
e2e_watch() {
    local what=$1 status
    shift
    "$PYTHON" "$TOOL" wait "$WIN" "$FONT" "$E2E_DEADLINE" "$APP_PID" "$TMP/shot.xwd" "$@" \
        >"$TMP/watch.log" 2>&1
    status=$?
    [ "$status" -eq 0 ] && return 0
    cat "$TMP/watch.log" >&2
    case $status in
    1) e2e_fail_late "$what" ;;
    3) e2e_fail "zel-rpg ended while awaiting $what" ;;
    4) e2e_fail "awaiting $what, the window showed what rules it out" ;;
    *) e2e_fail "awaiting $what, the screen tool failed (status $status)" ;;
    esac
}

# e2e_wait_screen FILE: waits until the window shows exactly FILE's 25 rows, black on
# white, pixel for pixel; that dump is then in $TMP/shot.xwd.
e2e_wait_screen() {
    e2e_watch "the screen of $(basename "$1")" screen "$1"
}

# e2e_wait_blink FILE: waits until the window has shown FILE's rows as they are and with
# the line-entry cursor (one cell in swapped colours) in turn, on and off and back, always
# in the same cell, which goes to CURSOR_ROW and CURSOR_COLUMN. Prints what it saw.
e2e_wait_blink() {
    e2e_watch "the cursor blinking on the screen of $(basename "$1")" blink "$1"
    sed -n '/^plain /p' "$TMP/watch.log"
    read -r _ CURSOR_ROW CURSOR_COLUMN < <(sed -n 's/^cursor /cursor /p' "$TMP/watch.log")
}

# e2e_wait_text TEXT...: waits until every TEXT shows in the window; $TMP/watch.log then
# holds "row column" of each.
e2e_wait_text() {
    e2e_watch "the text: $*" text "$@"
}

# e2e_key KEY...: key presses sent to the window.
e2e_key() {
    # xdotool warns about the focus Xvfb reports without a window manager; that is noise.
    xdotool key --window "$WIN" "$@" 2>/dev/null && return 0
    # A key that ends the program takes the window away before its release is sent; the
    # window, once gone, stays gone, and the caller awaits the program's end.
    xdotool getwindowname "$WIN" >/dev/null 2>&1 || return 0
    e2e_fail "xdotool could not send $*"
}

# e2e_wait_sheet: waits until a record sheet (a .doc file) is in the run's directory.
e2e_wait_sheet() {
    local sheets
    shopt -s nullglob
    sheets=("$RUN"/*.doc)
    until [ "${#sheets[@]}" -gt 0 ]; do
        e2e_running || e2e_fail "zel-rpg ended before a sheet was written"
        e2e_late && e2e_fail_late "a record sheet on disk"
        sleep "$E2E_POLL"
        sheets=("$RUN"/*.doc)
    done
    shopt -u nullglob
}

# e2e_fast_npc_road MENU: from the main menu, the first road (menu 1, submenu 1, a typed
# profile, a race, sex, relation, combatant and experience), which writes a record sheet;
# waits until the sheet is on disk and the main menu (MENU's rows) shows again: the menu
# alone could still be the one the keys were typed at, on a machine too busy to have taken
# them yet. The keys are typed ahead, as a quick typist would: the program keeps them in
# order (14 of them, of the 15 it holds).
e2e_fast_npc_road() {
    e2e_key 1
    e2e_key 1
    e2e_key 7 7 7 7 7 7 Return
    e2e_key 1
    e2e_key M
    e2e_key A
    e2e_key C
    e2e_key A
    e2e_wait_sheet
    e2e_wait_screen "$1"
}

# e2e_click_text TEXT: a left click in the middle of TEXT as shown in the window, once it
# shows.
e2e_click_text() {
    local row column
    e2e_wait_text "$1"
    read -r row column <"$TMP/watch.log"
    xdotool mousemove --window "$WIN" $(((column - 1) * 8 + ${#1} * 4)) $(((row - 1) * 16 + 8)) \
        click 1 2>/dev/null || e2e_fail "xdotool could not click"
}

# e2e_dialogs: how many dialogs the program has opened so far. Each also goes to stderr,
# once it takes the keys.
e2e_dialogs() {
    grep -c '^Unhandled Error #' "$TMP/app.err" 2>/dev/null || true
}

# e2e_wait_dialogs N: waits until the Nth dialog has opened (and no more).
e2e_wait_dialogs() {
    local n=$1
    until [ "$(e2e_dialogs)" -ge "$n" ]; do
        e2e_running || e2e_fail "zel-rpg ended before dialog $n opened"
        e2e_late && e2e_fail_late "dialog $n"
        sleep "$E2E_POLL"
    done
    [ "$(e2e_dialogs)" -eq "$n" ] || e2e_fail "expected dialog $n, but $(e2e_dialogs) have opened"
}

# e2e_wait_exit: waits for zel-rpg to end; its status goes to APP_STATUS.
e2e_wait_exit() {
    while e2e_running; do
        e2e_late && e2e_fail_late "the end of zel-rpg"
        sleep "$E2E_POLL"
    done
    wait "$APP_PID"
    APP_STATUS=$?
    APP_PID=""
}

# e2e_close: the close request a window manager sends (WM_DELETE_WINDOW).
e2e_close() {
    "$PYTHON" "$TOOL" close "$WIN" || e2e_fail "the close request could not be sent"
}
