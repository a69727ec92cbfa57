#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The scoreboard on desktops scaled to 100 %, 150 % and 200 % (by default): the window scales as
# a whole, 360 x 390 logical pixels, so its point-sized texts keep their pixel-placed boxes.
# Saves a screenshot per scale for a look.
#
# A Linux executable runs on an X server of 96 x scale DPI. A Windows one (*.exe) runs under Wine,
# in a fresh prefix per scale whose LogPixels is 96 x scale, the way Windows sets a scale.
#
# Usage: highdpi.sh <giftboard executable> <screenshot dir> [scale ...]
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 <giftboard executable> <screenshot dir>" >&2
    exit 2
fi
exe=$1
shots=$2
shift 2
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 1.5 2)
here=$(dirname "$0")
wine=false
[[ $exe == *.exe ]] && wine=true
if $wine; then
    # shellcheck source=../wine/wine-session.sh
    . "$here/../wine/wine-session.sh"
    wine_session_require_tools xdotool import timeout
else
    # shellcheck source=../../scripts/xvfb-session.sh
    . "$here/../../scripts/xvfb-session.sh"
    xvfb_session_require_tools Xvfb openbox xdotool import timeout
fi
mkdir -p "$shots"

failures=0
for scale in "${scales[@]}"; do
    # Each scale in a session of its own: the DPI is fixed when the server or prefix starts.
    (
        dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
            QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
        if $wine; then
            wine_session_start "$dpi" || exit 1
            wine "$exe" >/dev/null 2>&1 &
        else
            XVFB_SESSION_DPI=$dpi
            xvfb_session_start || exit 1
            QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>&1 &
        fi
        xvfb_session_track_pid $!
        window=$(timeout 30 xdotool search --sync --onlyvisible --pid $! | head -n 1)
        [ -n "$window" ] || { echo "FAIL: no window at scale $scale"; exit 1; }

        # Qt rounds fractional scales to whole device pixels, so allow one pixel.
        read -r want_w want_h < <(awk -v s="$scale" 'BEGIN { printf "%d %d", 360 * s, 390 * s }')
        size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
        w=${size%x*}
        h=${size#*x}
        import -window "$window" "$shots/scoreboard-$scale.png" 2>/dev/null
        if ((w < want_w - 1 || w > want_w + 1 || h < want_h - 1 || h > want_h + 1)); then
            echo "FAIL: scale $scale: window is ${size}, expected ${want_w}x${want_h}"
            exit 1
        fi
        echo "PASS: scale $scale ($dpi DPI): window ${size}"
    ) || failures=$((failures + 1))
done
[ $failures -eq 0 ] || exit 1
