#!/usr/bin/env bash
# Near the bottom-right corner of the screen the chooser is held at (width - 690, height - 305),
# inside the screen, rather than at the pointer.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')
board_to 1500 650
open_chooser label_l || fatal "a right click on the left gift name opened no chooser"
read -r px py <<<"$(pointer_xy)"
if ((px <= screen_w - 690 || py <= screen_h - 305)); then
    fail "pointer at $px,$py not beyond the bounds: the window manager moved the scoreboard"
fi
read -r cx cy _ _ <<<"$(window_geometry "$CHOOSER")"
expect_eq "chooser held inside the screen" "$cx,$cy" "$((screen_w - 690)),$((screen_h - 305))"
scenario_end
