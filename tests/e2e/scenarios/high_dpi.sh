#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The scoreboard on desktops scaled to 100 %, 150 % and 200 % (or the scales given after the
# contact number): the window scales as a whole, its form's size in logical pixels, so its
# point-sized texts keep their pixel-placed boxes. A screenshot per scale for a look.
#
# Linux: an X server of 96 x scale DPI. Wine: a prefix per scale whose LogPixels is 96 x scale,
# the way Windows sets a scale (one scale for the whole desktop).
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 1.5 2)

read -r form_w form_h <<<"$(tr x ' ' <<<"$BOARD_SIZE")"
for scale in "${scales[@]}"; do
    # Each scale in a session of its own: the DPI is fixed when the server or prefix starts.
    (
        dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
        scenario_launch --dpi "$dpi"
        # Qt rounds fractional scales to whole device pixels, so allow one pixel.
        read -r want_w want_h < <(awk -v s="$scale" -v w="$form_w" -v h="$form_h" \
            'BEGIN { printf "%d %d", w * s, h * s }')
        read -r _ _ w h <<<"$(window_geometry "$BOARD")"
        shot_window "$BOARD" "$SHOTS/scoreboard-$scale.png"
        if ((w < want_w - 1 || w > want_w + 1 || h < want_h - 1 || h > want_h + 1)); then
            fail "scale $scale: window is ${w}x$h, expected ${want_w}x$want_h"
        else
            pass "scale $scale ($dpi DPI): window ${w}x$h"
        fi
        exit $((REPORT_FAILURES > 0))
    ) || REPORT_FAILURES=$((REPORT_FAILURES + 1))
done
scenario_end
