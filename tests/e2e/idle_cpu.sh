#!/usr/bin/env bash
# zel-rpg waiting at the main menu leaves the processor alone: over a quiet spell it takes
# under 5% of one core (it sleeps until a key, a window event or a screen change comes, so
# it takes next to nothing; the bound only catches a loop that polls or spins). Starts the
# window under Xvfb, waits for the menu and for start-up's last work to be done, then
# reads the process's user and system time (/proc/PID/stat) before and after the spell and
# prints the percentage.
# Usage: idle_cpu.sh PATH/TO/zel-rpg PATH/TO/zel-headless [SECONDS]   (default 5)
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
seconds=${3:-5}
bound_percent=5
e2e_start
e2e_expected "" "$TMP/menu.txt"
e2e_wait_screen "$TMP/menu.txt"

# Fields 14 and 15 of /proc/PID/stat, counted after the parenthesised command name.
cpu_ticks() { sed 's/^.*) //' "/proc/$APP_PID/stat" | awk '{ print $12 + $13 }'; }
# Every thread of the program asleep (none running or waiting to run).
asleep() {
    cat /proc/"$APP_PID"/task/*/stat 2>/dev/null | sed 's/^.*) //' |
        awk '$1 != "S" { busy = 1 } END { exit busy || NR == 0 }'
}
# Start-up's last redraw may still be under way (or waiting for a processor) when the menu
# shows: the spell begins once every thread sleeps and a look later still sleeps, with no
# processor time taken between the two. A program that never rests fails here.
spell_us=$(((seconds + 2) * 1000000))
until asleep && before=$(cpu_ticks) && sleep 0.2 && asleep && [ "$(cpu_ticks)" = "$before" ]; do
    e2e_running || e2e_fail "zel-rpg ended at the main menu"
    e2e_now_us
    [ $((E2E_NOW_US + spell_us)) -lt "$E2E_DEADLINE_US" ] ||
        e2e_fail_late "zel-rpg at rest at the main menu, with a $seconds s spell to measure still to come"
done

hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks)
end=$(date +%s.%N)
e2e_running || e2e_fail "zel-rpg ended during the measurement"
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v bound="$bound_percent" 'BEGIN {
    percent = 100 * t / hz / (e - s)
    printf "zel-rpg idle at the main menu: %.2f s of CPU in %.2f s = %.1f%% of one core\n",
           t / hz, e - s, percent
    exit percent < bound ? 0 : 1 }' || e2e_fail "idle at the main menu, zel-rpg takes $bound_percent% of a core or more"
e2e_pass
