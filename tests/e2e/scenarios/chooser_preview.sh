#!/usr/bin/env bash
# A right click on the left gift name opens the chooser at the pointer, frameless and on top; the
# pointer over a gift shows the preview, also frameless and on top, 5 pixels right of the chooser
# with its top 40 pixels above the pointer.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start
board_shot start

open_chooser label_l || fatal "a right click on the left gift name opened no chooser"
pass "a right click on the left gift name shows the $CHOOSER_SIZE chooser"
expect_eq "chooser title" "$(xdo getwindowname "$CHOOSER")" "$TITLE"
expect_frameless_on_top chooser "$CHOOSER"
read -r px py <<<"$(pointer_xy)"
read -r cx cy cw _ <<<"$(window_geometry "$CHOOSER")"
expect_eq "chooser opens at the pointer" "$cx,$cy" "$px,$py"

# 游艇, the seventh gift of the top row.
hover_gift "$(gift 7)"
xdo mousemove_relative 1 1
PREVIEW=$(poll 5 preview_shown) || fatal "no $PREVIEW_SIZE preview while over a gift"
pass "moving over a gift shows the $PREVIEW_SIZE preview"
expect_frameless_on_top preview "$PREVIEW"
read -r _ py <<<"$(pointer_xy)"
# Placed from the last move, which may still be on its way.
want="$((cx + cw + 5)),$((py - 40))"
poll 2 window_at "$PREVIEW" "${want%,*}" "${want#*,}" >/dev/null
read -r zx zy _ _ <<<"$(window_geometry "$PREVIEW")"
expect_eq "preview 5 pixels right of the chooser, its top 40 above the pointer" "$zx,$zy" "$want"
shot_screen "$SHOTS/chooser-and-preview.png"
scenario_end
