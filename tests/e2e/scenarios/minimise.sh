#!/usr/bin/env bash
# Minimising the scoreboard hides the chooser and the preview, and they stay closed when the
# scoreboard comes back.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

# What the counts show before any click, to tell when the program has answered one.
counts_now() { shot_window "$BOARD" "$SHOTS/counts.png" && counts_hash "$SHOTS/counts.png"; }
no_count=$(poll 5 counts_now) || fatal "no screenshot of the counts"
counted() { [ "$(counts_now)" != "$no_count" ]; }
chooser_closed() { not chooser_shown; }

open_chooser label_l || fatal "no chooser before minimising"
hover_gift "$(gift 2)" || fatal "no preview before minimising"
xdo windowminimize "$BOARD"
if chooser_and_preview_gone; then
    pass "minimising the scoreboard hides the chooser and the preview"
else
    fail "chooser or preview still visible with the scoreboard minimised"
fi
xdo windowactivate --sync "$BOARD" || fatal "cannot bring the scoreboard back"
poll 5 window_of_size "$SESSION_PID" "$BOARD_SIZE" >/dev/null \
    || fatal "the scoreboard did not come back"
# The chooser stays closed from then on, looked for at every step, until the program has answered
# a click on the left "+1" sent after the scoreboard came back: by then it has handled all that
# coming back brought it.
status=1
if chooser_closed; then
    wine_input_ready "$BOARD" || fatal "the scoreboard is not ready for input"
    board_click 1 pushButton11 || fatal "cannot click the left +1"
    holds_until 10 chooser_closed counted
    status=$?
fi
case $status in
0) pass "the chooser stays closed when the scoreboard comes back, until a later click is counted" ;;
1) fail "the chooser came back with the scoreboard" ;;
*) fail "a click on the left +1 after the scoreboard came back changed no count" ;;
esac
scenario_end
