#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The scoreboard on desktops scaled to 100 %, 150 % and 200 % (an X server at 96, 144 and
# 192 DPI): the window scales as a whole, 360 x 390 logical pixels, so its point-sized texts
# keep their pixel-placed boxes. Saves a screenshot per scale for a look.
#
# Usage: highdpi.sh <giftboard executable> <screenshot dir>
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 <giftboard executable> <screenshot dir>" >&2
    exit 2
fi
exe=$1
shots=$2
# shellcheck source=../../scripts/xvfb-session.sh
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
xvfb_session_require_tools Xvfb openbox xdotool import timeout
mkdir -p "$shots"

failures=0
for scale in 1 1.5 2; do
    # Each scale in a server of its own: the DPI is fixed when the server starts.
    (
        XVFB_SESSION_DPI=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
        # shellcheck source=../../scripts/xvfb-session.sh
        . "$(dirname "$0")/../../scripts/xvfb-session.sh"
        xvfb_session_start || exit 1
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
            QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
        QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>&1 &
        xvfb_session_track_pid $!
        window=$(timeout 20 xdotool search --sync --onlyvisible --pid $! | head -n 1)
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
        echo "PASS: scale $scale ($XVFB_SESSION_DPI DPI): window ${size}"
    ) || failures=$((failures + 1))
done
[ $failures -eq 0 ] || exit 1
