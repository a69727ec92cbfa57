#!/usr/bin/env bash
# The scoreboard's title and fixed size, and closing it through the window manager while the gift
# chooser is open: the program ends, chooser and all, with status 0.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_launch

pass "scoreboard window found by its title"
expect_eq "scoreboard title" "$(xdo getwindowname "$BOARD")" "$TITLE"
expect_eq "scoreboard size" "$(window_size "$BOARD")" "$BOARD_SIZE"

# A resize request through the window manager is held to the fixed size. Nothing signals that the
# request has been dealt with, so give it a moment.
if on_wine; then
    # Wine: it does not pass a Windows program's size limits on to the X window manager, so there
    # the request goes through; on Windows the fixed-size window has no sizing border to drag.
    skip "resize request through the X window manager (not held under Wine)"
else
    xdo windowsize "$BOARD" 500 500
    sleep 0.5
    expect_eq "scoreboard size after a resize request" "$(window_size "$BOARD")" "$BOARD_SIZE"
fi

# The chooser has the focus once open; openbox's alt+F4 closes the active window (WM_DELETE_WINDOW).
open_chooser label_l || fatal "a right click on the left gift name opened no chooser"
xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard"
chooser_shown >/dev/null || fatal "the chooser closed before the scoreboard"
keys alt+F4
# Wine: it takes a moment longer to end its process.
exit_seconds=2
on_wine && exit_seconds=3
if session_wait_exit "$SESSION_PID" "$exit_seconds"; then
    expect_eq "exit status after closing the scoreboard with the chooser open" "$SESSION_STATUS" 0
else
    fail "the program still runs $exit_seconds s after its scoreboard was closed"
fi
scenario_end
