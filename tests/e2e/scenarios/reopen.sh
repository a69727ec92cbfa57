#!/usr/bin/env bash
# Twelve reopenings of the chooser at alternating places, the preview beside it each time: where
# the program places the preview from one move onto a gift. Odd rounds open from the left gift
# name, even rounds from the right notes; each round hovers another gift, then picks it.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

read -r cw _ <<<"$(tr x ' ' <<<"$CHOOSER_SIZE")"
# The right notes, a little in from their top left corner.
read -r nx ny _ _ <<<"$(board_rect plainTextEdit2)"
for round in $(seq 1 12); do
    if ((round % 2)); then where=label_l; else where="$((nx + 30)) $((ny + 30))"; fi
    # shellcheck disable=SC2086 # a widget's name or x y
    if ! open_chooser $where; then
        fail "round $round: the right click at $where opened no chooser"
        continue
    fi
    read -r px py <<<"$(pointer_xy)"
    if ! poll 2 window_at "$CHOOSER" "$px" "$py" >/dev/null; then
        read -r cx cy _ _ <<<"$(window_geometry "$CHOOSER")"
        fail "round $round: chooser at $cx,$cy, not at the pointer $px,$py"
    fi
    # One move onto a gift: the preview is placed once, from that move.
    if ! hover_gift "$(gift $((round % 4 * 10 + round % 10 + 1)))"; then
        fail "round $round: no preview"
    else
        read -r _ gy <<<"$(pointer_xy)"
        want="$((px + cw + 5)),$((gy - 40))"
        if poll 2 window_at "$PREVIEW" "${want%,*}" "${want#*,}" >/dev/null; then
            pass "round $round: preview at $want, beside the chooser at $px,$py"
        else
            read -r zx zy _ _ <<<"$(window_geometry "$PREVIEW")"
            fail "round $round: preview at $zx,$zy, expected $want (chooser at $px,$py)"
        fi
    fi
    click 1
    poll 5 not chooser_shown || fail "round $round: no pick"
    pointer_park
done
scenario_end
