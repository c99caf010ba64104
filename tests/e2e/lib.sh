# Shared by the end-to-end tests of the zel-rpg window (sourced, not run).
#
# Each test gets its own Xvfb (a free display picked by Xvfb itself), its own temporary
# working directory holding a copy of VERSION.TXT, and the program started there. The
# screen is read back from `xwd` dumps of the window by screen_tool.py, which matches every
# 8 x 16 cell against GNU Unifont's glyphs. What the window should show comes from
# zel-headless run with the same keys: the window must draw exactly the screen model.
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
    if [ -n "$WIN" ] && [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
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

e2e_pass() {
    echo "PASS: $(basename "$0" .sh)"
    exit 0
}

e2e_cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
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
    for tool in Xvfb xdotool xwd; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (apt: xvfb, xdotool, x11-apps)"
    done
    command -v "$PYTHON" >/dev/null 2>&1 || e2e_skip "python3 is not installed"
    [ -r "$FONT" ] || e2e_skip "$FONT is missing (apt: unifont)"
    [ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
    [ -x "$HEADLESS" ] || { echo "FAIL: no program at $HEADLESS"; exit 1; }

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
    local deadline
    deadline=$(($(date +%s) + 20))
    until [ -s "$TMP/display" ] || [ "$(date +%s)" -ge "$deadline" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$TMP/display" ] || { cat "$TMP/xvfb.log"; e2e_fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n1 "$TMP/display")"
}

# e2e_start: runs zel-rpg in $RUN and waits (20 s at most) for its window, which is then
# moved to the screen's corner so that a dump of it holds all 640 x 400 pixels.
e2e_start() {
    (cd "$RUN" && exec "$APP" >"$TMP/app.out" 2>"$TMP/app.err") &
    APP_PID=$!
    local deadline
    deadline=$(($(date +%s) + 20))
    WIN=""
    until [ -n "$WIN" ]; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended before its window showed"
        [ "$(date +%s)" -ge "$deadline" ] && e2e_fail "no window captioned Untitled within 20 s"
        sleep 0.05
        WIN=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n1)
    done
    xdotool windowmove "$WIN" 0 0 2>/dev/null
    local geometry
    geometry=$(xdotool getwindowgeometry "$WIN" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "640x400" ] || e2e_fail "the window is '$geometry', not 640x400"
}

# e2e_expected KEYS OUT: the screen that zel-headless ends on after KEYS (its notation),
# in a fresh directory holding VERSION.TXT only when the run directory holds it.
e2e_expected() {
    local keys=$1 out=$2 dir="$TMP/headless/$RANDOM$RANDOM"
    mkdir -p "$dir"
    [ -e "$RUN/VERSION.TXT" ] && cp "$RUN/VERSION.TXT" "$dir/"
    (cd "$dir" && "$HEADLESS" --keys "$keys" --screens screens.txt >/dev/null 2>&1)
    # The last screen of the dump: the 25 rows after its last header.
    awk '/^--- screen [0-9]+ ---$/ { n = 0; next } { rows[++n] = $0 }
         END { for (i = 1; i <= 25; ++i) print rows[i] }' "$dir/screens.txt" >"$out"
    [ "$(wc -l <"$out")" -eq 25 ] || e2e_fail "zel-headless gave no screen for keys '$keys'"
}

# e2e_shot: dumps the window into $TMP/shot.xwd.
e2e_shot() {
    xwd -id "$WIN" -silent >"$TMP/shot.xwd" 2>/dev/null || e2e_fail "xwd could not dump the window"
}

# e2e_wait_screen FILE [SECONDS]: waits until the window shows exactly FILE's 25 rows,
# black on white, pixel for pixel.
e2e_wait_screen() {
    local file=$1 seconds=${2:-20} deadline
    deadline=$(($(date +%s) + seconds))
    while :; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended while a screen was awaited"
        e2e_shot
        "$PYTHON" "$TOOL" expect "$TMP/shot.xwd" "$FONT" "$file" >"$TMP/expect.log" 2>&1 && return 0
        if [ "$(date +%s)" -ge "$deadline" ]; then
            echo "--- expected:"
            sed 's/^/| /' "$file"
            cat "$TMP/expect.log"
            e2e_fail "the window did not show the expected screen within $seconds s"
        fi
        sleep 0.1
    done
}

# e2e_wait_blink FILE: waits until the window shows FILE's rows with the line-entry cursor
# blinking in one cell: a burst of dumps over more than a blink period must hold frames
# with the cursor off and frames with it on. Prints what it saw.
e2e_wait_blink() {
    local file=$1 deadline i
    deadline=$(($(date +%s) + 20))
    while :; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended while a line entry was awaited"
        for i in $(seq 15); do
            xwd -id "$WIN" -silent >"$TMP/burst-$i.xwd" 2>/dev/null ||
                e2e_fail "xwd could not dump the window"
            sleep 0.07
        done
        "$PYTHON" "$TOOL" blink "$FONT" "$file" "$TMP"/burst-*.xwd >"$TMP/blink.log" 2>&1 && {
            cat "$TMP/blink.log"
            return 0
        }
        if [ "$(date +%s)" -ge "$deadline" ]; then
            cat "$TMP/blink.log"
            cp "$TMP/burst-1.xwd" "$TMP/shot.xwd"
            e2e_fail "no cursor blinking on the expected screen within 20 s"
        fi
    done
}

# e2e_find TEXT...: prints "row column" where each TEXT shows in the window now; fails
# (status 1) when one of them does not show.
e2e_find() {
    e2e_shot
    "$PYTHON" "$TOOL" find "$TMP/shot.xwd" "$FONT" "$@"
}

# e2e_wait_text TEXT...: waits (20 s at most) until every TEXT shows in the window.
e2e_wait_text() {
    local deadline
    deadline=$(($(date +%s) + 20))
    until e2e_find "$@" >/dev/null; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended while awaiting: $*"
        [ "$(date +%s)" -ge "$deadline" ] && e2e_fail "not shown within 20 s: $*"
        sleep 0.1
    done
}

# e2e_key KEY...: key presses sent to the window.
e2e_key() {
    # xdotool warns about the focus Xvfb reports without a window manager; that is noise.
    xdotool key --window "$WIN" "$@" 2>/dev/null && return 0
    # A key that ends the program takes the window away before its release is sent.
    local i
    for i in $(seq 40); do
        kill -0 "$APP_PID" 2>/dev/null || return 0
        sleep 0.05
    done
    e2e_fail "xdotool could not send $*"
}

# e2e_fast_npc_road MENU: from the main menu, the first road (menu 1, submenu 1, a typed
# profile, a race, sex, relation, combatant and experience), which writes a record sheet;
# waits until the main menu (MENU's rows) shows again.
e2e_fast_npc_road() {
    e2e_key 1
    e2e_key 1
    e2e_key 7 7 7 7 7 7 Return
    e2e_key 1
    e2e_key M
    e2e_key A
    e2e_key C
    e2e_key A
    e2e_wait_screen "$1"
}

# e2e_click_text TEXT: a left click in the middle of TEXT as shown in the window, once it
# shows (20 s at most). Between two dialogs the window may show neither for a moment.
e2e_click_text() {
    local where row column width deadline
    deadline=$(($(date +%s) + 20))
    until where=$(e2e_find "$1"); do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended while awaiting: $1"
        [ "$(date +%s)" -ge "$deadline" ] && e2e_fail "'$1' is not on the screen to be clicked"
        sleep 0.1
    done
    read -r row column <<<"$where"
    width=${#1}
    xdotool mousemove --window "$WIN" $(((column - 1) * 8 + width * 4)) $(((row - 1) * 16 + 8)) \
        click 1 2>/dev/null || e2e_fail "xdotool could not click"
}

# e2e_dialogs: how many dialogs the program has opened so far (each also goes to stderr).
e2e_dialogs() {
    grep -c '^Unhandled Error #' "$TMP/app.err" 2>/dev/null || true
}

# e2e_wait_dialogs N [SECONDS]: waits until the Nth dialog has opened.
e2e_wait_dialogs() {
    local n=$1 seconds=${2:-20} deadline
    deadline=$(($(date +%s) + seconds))
    until [ "$(e2e_dialogs)" -ge "$n" ]; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "zel-rpg ended before dialog $n opened"
        [ "$(date +%s)" -ge "$deadline" ] && e2e_fail "dialog $n did not open within $seconds s"
        sleep 0.05
    done
    [ "$(e2e_dialogs)" -eq "$n" ] || e2e_fail "expected dialog $n, but $(e2e_dialogs) have opened"
}

# e2e_wait_exit [SECONDS]: waits for zel-rpg to end; its status goes to APP_STATUS.
e2e_wait_exit() {
    local seconds=${1:-10} i
    for i in $(seq $((seconds * 20))); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$APP_PID" 2>/dev/null && e2e_fail "zel-rpg did not end within $seconds s"
    wait "$APP_PID"
    APP_STATUS=$?
    APP_PID=""
}

# e2e_close: the close request a window manager sends (WM_DELETE_WINDOW).
e2e_close() {
    "$PYTHON" "$TOOL" close "$WIN" || e2e_fail "the close request could not be sent"
}
