#!/usr/bin/env bash
# Ctrl+Z takes back a click on the left "+1"; Ctrl+Y and Ctrl+Shift+Z do it again; a name field
# the operator has not typed into passes the keys on to the window.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

# Pixel signature of the left count and the difference as the scoreboard shows them now.
counts_now() {
    shot_window "$BOARD" "$SHOTS/counts.png" || return 1
    parts_hash "$SHOTS/counts.png" label_1 label_4
}
counts_are() { [ "$(counts_now)" = "$1" ]; }
counts_other_than() {
    local now
    now=$(counts_now) && [ "$now" != "$1" ] && echo "$now"
}
expect_counts() { # expect_counts <what> <signature>
    if poll 5 counts_are "$2"; then
        pass "$1"
    else
        fail "$1: the counts do not show what they should"
    fi
}

xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard"
no_count=$(poll 5 counts_now) || fatal "no screenshot of the counts"
board_click 1 pushButton11
one=$(poll 5 counts_other_than "$no_count") || fatal "a click on the left +1 changed no count"
pass "a click on the left +1 shows a count and a difference"
keys ctrl+z
expect_counts "Ctrl+Z over the click on +1 takes the count back" "$no_count"
keys ctrl+y
expect_counts "Ctrl+Y shows the count again" "$one"
keys ctrl+z
expect_counts "Ctrl+Z takes it back again" "$no_count"
keys ctrl+shift+z
expect_counts "Ctrl+Shift+Z shows the count again" "$one"
board_click 1 lineEdit1
keys ctrl+z
expect_counts "Ctrl+Z in an untouched name field takes the count back" "$no_count"
keys ctrl+y
expect_counts "Ctrl+Y in an untouched name field shows it again" "$one"
scenario_end
