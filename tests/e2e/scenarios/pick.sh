#!/usr/bin/env bash
# A left click on a gift picks it for the side whose gift name was right-clicked: the chooser and
# the preview go, the left gift name and picture change, the right gift name stays.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start
board_shot start

open_chooser label_l || fatal "a right click on the left gift name opened no chooser"
hover_gift "$(gift 7)" || fatal "no preview over a gift"
click 1
if chooser_and_preview_gone; then
    pass "a left click on a gift hides the chooser and the preview"
else
    fail "chooser or preview still visible after the pick"
fi
board_shot after-pick
before=$SHOTS/start.png
after=$SHOTS/after-pick.png
expect_differ "the left gift name changed" "$(parts_hash "$before" label_l)" \
    "$(parts_hash "$after" label_l)"
expect_differ "the left gift picture changed" "$(parts_hash "$before" label_lp)" \
    "$(parts_hash "$after" label_lp)"
expect_same "the right gift name did not change" "$(parts_hash "$after" label_r)" \
    "$(parts_hash "$before" label_r)"
scenario_end
