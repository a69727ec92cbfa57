#!/usr/bin/env bash
# The scoreboard and the chooser on desktops at each scale Windows offers from 100 % to 200 %
# (or the scales given after the contact number): each window scales as a whole, its form's size
# in logical pixels, so its point-sized texts keep their pixel-placed boxes. A screenshot of each
# per scale for a look.
#
# Linux: an X server of 96 x scale DPI. Wine: a prefix per scale whose LogPixels is 96 x scale,
# the way Windows sets a scale (one scale for the whole desktop).
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 1.25 1.5 1.75 2)

# "w h" of a form's size at a scale.
scaled_size() { # scaled_size <WxH> <scale>
    awk -v s="$2" -v size="$1" 'BEGIN { split(size, d, "x"); printf "%d %d", d[1] * s, d[2] * s }'
}
# A visible window of the program other than the scoreboard, one pixel either way from w x h.
window_near_size() { # window_near_size <w> <h>
    local id w h
    for id in $(xdotool search --onlyvisible --pid "$SESSION_PID" 2>/dev/null); do
        [ "$id" != "$BOARD" ] || continue
        read -r _ _ w h <<<"$(window_geometry "$id")" || continue
        if ((w >= $1 - 1 && w <= $1 + 1 && h >= $2 - 1 && h <= $2 + 1)); then
            echo "$id"
            return 0
        fi
    done
    return 1
}
# Qt rounds fractional scales to whole device pixels, so allow one pixel.
expect_near_size() { # expect_near_size <what> <w> <h> <want w> <want h>
    if (($2 < $4 - 1 || $2 > $4 + 1 || $3 < $5 - 1 || $3 > $5 + 1)); then
        fail "$1 is ${2}x$3, expected ${4}x$5"
    else
        pass "$1 ${2}x$3"
    fi
}

for scale in "${scales[@]}"; do
    # Each scale in a session of its own: the DPI is fixed when the server or prefix starts.
    (
        dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
        scenario_launch --dpi "$dpi"
        read -r want_w want_h <<<"$(scaled_size "$BOARD_SIZE" "$scale")"
        read -r _ _ w h <<<"$(window_geometry "$BOARD")"
        shot_window "$BOARD" "$SHOTS/scoreboard-$scale.png"
        expect_near_size "scale $scale ($dpi DPI): window" "$w" "$h" "$want_w" "$want_h"

        # The chooser, opened by a right click on the left gift's name: the form's places are in
        # logical pixels, the pointer's in the screen's.
        read -r want_w want_h <<<"$(scaled_size "$CHOOSER_SIZE" "$scale")"
        read -r x y <<<"$(board_point label_l)"
        read -r x y <<<"$(awk -v s="$scale" -v x="$x" -v y="$y" \
            'BEGIN { printf "%d %d", x * s, y * s }')"
        if ! board_click 3 "$x" "$y"; then
            fail "scale $scale: no right click on the gift name"
        elif CHOOSER=$(poll 5 window_near_size "$want_w" "$want_h"); then
            read -r _ _ w h <<<"$(window_geometry "$CHOOSER")"
            shot_window "$CHOOSER" "$SHOTS/chooser-$scale.png"
            expect_near_size "scale $scale ($dpi DPI): chooser" "$w" "$h" "$want_w" "$want_h"
        else
            fail "scale $scale: no chooser of about ${want_w}x$want_h; the program's windows:" \
                "$(for id in $(xdotool search --onlyvisible --pid "$SESSION_PID"); do
                    window_size "$id"
                done | tr '\n' ' ')"
        fi
        exit $((REPORT_FAILURES > 0))
    ) || REPORT_FAILURES=$((REPORT_FAILURES + 1))
done
scenario_end
