#!/usr/bin/env bash
# The chooser closes without a pick, and the preview with it: on Escape (which changes nothing on
# the scoreboard), on Alt+F4 and when the window manager is asked to close it (wmctrl -c, as a
# close button would). The program runs on, and a click on the board brings no preview back.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start

board_shot before-escape
open_chooser label_l || fatal "no chooser for the Escape check"
hover_gift "$(gift 18)" || fatal "no preview before Escape"
# The window manager gives the new chooser the focus; Escape goes to the focused window.
poll 5 window_active "$CHOOSER" || fail "the chooser did not get the focus when it opened"
keys Escape
if chooser_and_preview_gone; then
    pass "Escape in the chooser hides the chooser and the preview"
else
    fail "chooser or preview still visible after Escape"
fi
board_shot after-escape
expect_same "Escape leaves gifts, names and counts as they were" \
    "$(parts_hash "$SHOTS/after-escape.png" "${GIFT_PARTS[@]}" "${COUNT_PARTS[@]}")" \
    "$(parts_hash "$SHOTS/before-escape.png" "${GIFT_PARTS[@]}" "${COUNT_PARTS[@]}")"

# Either way the chooser gets WM_DELETE_WINDOW: Alt+F4 through openbox to the focused chooser,
# wmctrl through _NET_CLOSE_WINDOW.
for how in alt+F4 "window manager"; do
    open_chooser label_l || fatal "no chooser to close with $how"
    hover_gift "$(gift 13)" || fatal "no preview before closing with $how"
    if [ "$how" = alt+F4 ]; then
        poll 5 window_active "$CHOOSER" || fail "the chooser did not get the focus"
        keys alt+F4
    else
        wmctrl -i -c "$CHOOSER"
    fi
    if chooser_and_preview_gone; then
        pass "closing the chooser with $how hides the chooser and the preview"
    else
        fail "chooser or preview still visible after closing the chooser with $how"
    fi
    # A click on the board (the centre "VS") brings nothing back.
    board_click 1 label_3
    if poll 1 preview_shown; then fail "the preview shows after a click on the board"; fi
    pointer_park
done
session_alive "$SESSION_PID" || fatal "the program ended when its chooser was closed"
pass "the program runs on after its chooser was closed"
scenario_end
