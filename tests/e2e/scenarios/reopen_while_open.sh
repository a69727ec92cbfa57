#!/usr/bin/env bash
# A right click on the other side's gift picture while the chooser is open moves the chooser
# there; the preview of the old place goes with it. The pointer then comes where that preview was,
# now over a gift of the moved chooser: it previews that gift beside the new place, and a click
# picks it for the other side. Once more after the scoreboard was minimised and restored.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

read -r cw _ <<<"$(tr x ' ' <<<"$CHOOSER_SIZE")"
read -r zw zh <<<"$(tr x ' ' <<<"$PREVIEW_SIZE")"
# The first right click low on the left picture, the second high on the right one: the second
# lies above the chooser that the first opens, and the preview beside the first chooser then
# lies over the gifts of the second.
read -r lx ly lw lh <<<"$(board_rect label_lp)"
read -r rx ry rw _ <<<"$(board_rect label_rp)"
first="$((lx + lw / 2)) $((ly + lh - 10))"
second="$((rx + rw / 2)) $((ry + 10))"

# The chooser's gift label at x y of the chooser, if any.
gift_at() { # gift_at <x> <y>
    local n x y w h
    for n in $(seq 1 47); do
        read -r x y w h <<<"$(chooser_rect "$(gift "$n")")"
        if (($1 >= x && $1 < x + w && $2 >= y && $2 < y + h)); then
            gift "$n"
            return 0
        fi
    done
    return 1
}

# round <name> <gift to hover at the first place>: screenshots <name>-before, <name>-after
round() {
    local name=$1 before after px py zx zy under want
    board_shot "$name-before"
    # shellcheck disable=SC2086 # x y
    open_chooser $first || fatal "$name: no chooser from the left picture"
    hover_gift "$2" || fatal "$name: no preview at the first place"
    read -r zx zy _ _ <<<"$(window_geometry "$PREVIEW")"
    # The chooser is not mapped anew, so Wine needs no wait to learn its place (open_chooser).
    # shellcheck disable=SC2086 # x y
    if ! board_click 3 $second || ! CHOOSER=$(poll 5 chooser_shown); then
        fatal "$name: no chooser after the right click on the right picture"
    fi
    read -r px py <<<"$(pointer_xy)"
    poll 2 window_at "$CHOOSER" "$px" "$py" >/dev/null || fail "$name: the chooser did not move"
    if poll 2 not preview_shown; then
        pass "$name: the preview of the first place goes when the chooser moves"
    else
        fail "$name: the preview stays at $zx,$zy after the chooser moved"
    fi
    # As after a first opening, the chooser takes the keys (Escape).
    if poll 5 window_active "$CHOOSER"; then
        pass "$name: the moved chooser has the focus"
    elif on_wine; then
        # Wine: seen here, the X focus stays with the scoreboard although the program activates
        # the chooser; what Windows does is not checked here.
        skip "$name: the moved chooser does not have the X focus under Wine"
    else
        fail "$name: the moved chooser does not have the focus"
    fi

    # Where the middle of the old preview was.
    local ox=$((zx + zw / 2)) oy=$((zy + zh / 2))
    under=$(gift_at $((ox - px)) $((oy - py))) \
        || fatal "$name: no gift where the preview was ($ox,$oy; chooser at $px,$py)"
    xdo mousemove "$ox" "$oy" || fatal "$name: cannot point at $ox,$oy"
    want="$((px + cw + 5)),$((oy - 40))"
    if ! PREVIEW=$(poll 3 preview_shown); then
        fail "$name: no preview over $under"
    elif poll 2 window_at "$PREVIEW" "${want%,*}" "${want#*,}"; then
        pass "$name: $under, where the preview was, shows its preview at $want"
    else
        read -r zx zy _ _ <<<"$(window_geometry "$PREVIEW")"
        fail "$name: over $under the preview is at $zx,$zy, expected $want"
    fi
    click 1
    if ! poll 5 not chooser_shown; then
        fail "$name: a click on $under picked nothing"
        return
    fi
    poll 5 not preview_shown || fail "$name: the preview stays after the pick"
    board_shot "$name-after"
    before=$SHOTS/$name-before.png
    after=$SHOTS/$name-after.png
    expect_differ "$name: $under picked for the right side" "$(parts_hash "$before" label_r)" \
        "$(parts_hash "$after" label_r)"
    expect_same "$name: the left gift stays" "$(parts_hash "$before" label_l label_lp)" \
        "$(parts_hash "$after" label_l label_lp)"
}

round first "$(gift 3)"

# Minimised with the chooser and the preview open, then restored.
open_chooser label_l || fatal "no chooser before minimising"
hover_gift "$(gift 25)" || fatal "no preview before minimising"
xdo windowminimize "$BOARD"
chooser_and_preview_gone || fail "chooser or preview still visible with the scoreboard minimised"
xdo windowactivate --sync "$BOARD" || fatal "cannot bring the scoreboard back"
poll 5 window_of_size "$SESSION_PID" "$BOARD_SIZE" >/dev/null \
    || fatal "the scoreboard did not come back"
# Where the window manager puts it back is its own affair (under Wine, seen partly below the
# screen): the round wants it where the first one had it.
board_to 700 300
wine_input_ready "$BOARD" || fatal "the scoreboard is not ready for input after its restore"
pointer_park

round restored "$(gift 16)"
scenario_end
