#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Minimising the scoreboard hides the chooser and the preview, and they stay closed when the
# scoreboard comes back.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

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
if chooser_shown >/dev/null; then
    fail "the chooser came back with the scoreboard"
else
    pass "the chooser stays closed when the scoreboard comes back"
fi
scenario_end
