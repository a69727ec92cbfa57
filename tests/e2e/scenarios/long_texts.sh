#!/usr/bin/env bash
# The widest numbers and the longest gift name read whole: with 打企鹅10连击 on both sides, the
# counts at 2147483647 and -2147483648 and the difference 4294967295 between them, each label
# shows a text, and nothing of it reaches the label's outermost columns, which show the backdrop
# as they did before.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"

LONGEST_NAME=打企鹅10连击
# The chooser's entry of a gift (gift numbers them from 1), by its place in the catalogue's list.
catalogue=$src/chooser/giftcatalogue.cpp
entry=$(grep -o '":/图片/[^"]*\.png"' "$catalogue" | grep -nxF "\":/图片/$LONGEST_NAME.png\"" \
    | cut -d: -f1) || fatal "no $LONGEST_NAME in $catalogue"

# The one-pixel columns at the left and right of a widget of the board.
edges() { # edges <widget>
    local x y w h
    read -r x y w h <<<"$(board_rect "$1")"
    echo "$x $y 1 $h"
    echo "$((x + w - 1)) $y 1 $h"
}
edges_hash() { # edges_hash <file.png> <widget>
    local rects=()
    mapfile -t rects < <(edges "$2")
    regions_hash "$1" "${rects[@]}"
}
# Replaces the text of a line edit of the board.
enter_text() { # enter_text <widget> <text>
    board_click 1 "$1" && keys ctrl+a && xdo type --delay 20 "$2"
}

scenario_start
board_shot start

for side in label_l label_r; do
    open_chooser "$side" || fatal "a right click on $side opened no chooser"
    hover_gift "$(gift "$entry")" || fatal "no preview over $LONGEST_NAME"
    click 1
    chooser_and_preview_gone || fail "the chooser stayed after a pick for $side"
done
# A price is read as unsigned: the largest takes a count to either limit.
enter_text lineEdit001 4294967295 && board_click 1 pushButton_lA
enter_text lineEdit002 4294967295 && board_click 1 pushButton_rJ
board_shot limits

before=$SHOTS/start.png
after=$SHOTS/limits.png
for part in label_1 label_2 label_4 label_l label_r; do
    expect_differ "$part shows its new text" "$(parts_hash "$before" "$part")" \
        "$(parts_hash "$after" "$part")"
    expect_same "$part: no ink on its outermost columns, the text is whole" \
        "$(edges_hash "$after" "$part")" "$(edges_hash "$before" "$part")"
done
scenario_end
