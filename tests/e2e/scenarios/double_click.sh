#!/usr/bin/env bash
# A double click on a gift that lies over the left "+1" picks the gift and counts nothing: the
# second click must not reach the button below once the chooser has closed. The same point,
# clicked once on its own, is the "+1".
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

# A right click in the left notes opens the chooser there. Opened as far left in the notes as the
# pointer goes, with the second row's first gift on the row of "+1", that gift covers part of
# "+1"; the middle of the overlap lies on both.
read -r nx _ _ _ <<<"$(board_rect plainTextEdit1)"
read -r gx gy gw gh <<<"$(chooser_rect "$(gift 11)")"
read -r bx by bw bh <<<"$(board_rect pushButton11)"
ox=$((nx + 2))
oy=$((by + bh / 2 - gy - gh / 2))
left=$((ox + gx > bx ? ox + gx : bx))
right=$((ox + gx + gw < bx + bw ? ox + gx + gw : bx + bw))
((left < right)) || fatal "the gift opened at $ox,$oy does not cover \"+1\""
x=$(((left + right) / 2))
y=$((by + bh / 2))

board_shot before-double-click
open_chooser "$ox" "$oy" || fatal "the right click in the left notes opened no chooser"
read -r wx wy _ _ <<<"$(window_geometry "$BOARD")"
read -r cx cy _ _ <<<"$(window_geometry "$CHOOSER")"
expect_eq "chooser opens at the notes' pointer" "$cx,$cy" "$((wx + ox)),$((wy + oy))"
hover "$BOARD" "$x" "$y" || fatal "no preview over the gift above \"+1\""
# Well inside the toolkit's double-click interval (400 ms without a desktop's setting).
double_click 1
poll 5 not chooser_shown || fail "chooser open after double click"
board_shot after-double-click
before=$SHOTS/before-double-click.png
after=$SHOTS/after-double-click.png
expect_same "the double click over \"+1\" changed no count" "$(counts_hash "$after")" \
    "$(counts_hash "$before")"
expect_differ "the double click picked the gift" "$(parts_hash "$before" label_l)" \
    "$(parts_hash "$after" label_l)"

# The same point, clicked once on its own, is the "+1": the check above looked at the right place.
board_click 1 "$x" "$y"
board_shot after-plus-one
expect_differ "a single click on the same point counts" "$(counts_hash "$after")" \
    "$(counts_hash "$SHOTS/after-plus-one.png")"
scenario_end
