#!/usr/bin/env bash
# Screenshot of the scoreboard window, with its openbox frame, in a private X server.
#
# Usage: scripts/screenshot.sh <giftboard executable> <output.png> [scale]
#
# scale (default 1) emulates a desktop at that scale, the way Windows does it: the X server gets
# 96 x scale DPI, and the program's own high-DPI setting decides what it does with that. Builds
# nothing; pass the executable of a build.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <giftboard executable> <output.png> [scale]" >&2
    exit 2
fi
exe=$1
out=$2
scale=${3:-1}
if ! [[ $scale =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
    echo "scale must be a number such as 1, 1.5 or 2, got '$scale'" >&2
    exit 2
fi
[ -x "$exe" ] || { echo "not an executable: $exe" >&2; exit 2; }

# shellcheck source=../tests/session/session.sh
. "$(dirname "$0")/../tests/session/session.sh"
dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
session_start --dpi "$dpi"

session_clear_qt
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8

session_launch giftboard "$exe"
# The program's only visible window at start is the scoreboard.
window=$(wait_window 10 --pid "$SESSION_PID") \
    || { echo "the scoreboard window did not appear" >&2; exit 1; }

# Keep the pointer off the window (no hover highlight) and give the focus to a small window in
# the corner: an active scoreboard would show a blinking text caret, so no two shots would agree.
# Taking the focus to the root window does not work, openbox gives it straight back; and openbox
# activates a new window a moment after it appears, so wait for that first.
xdo mousemove 0 0
poll 5 window_active "$window" || true
xmessage -name giftboard-focus-holder -geometry +0+0 -buttons '' ' ' >/dev/null 2>&1 &
session_track $!
holder=$(wait_window 10 --classname giftboard-focus-holder) \
    || { echo "the focus holder did not appear" >&2; exit 1; }
xdo windowactivate --sync "$holder"

# Painting has settled when two shots in a row are the same.
shot_settled --frame "$window" "$out" \
    || echo "warning: the window kept changing; this is the last shot" >&2
echo "$out: $(identify -format '%wx%h' "$out") at scale $scale ($dpi DPI)"
