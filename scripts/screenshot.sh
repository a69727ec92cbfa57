#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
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

XVFB_SESSION_DPI=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
# shellcheck source=xvfb-session.sh
. "$(dirname "$0")/xvfb-session.sh"
xvfb_session_start

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8

"$exe" >/dev/null 2>&1 &
app_pid=$!
xvfb_session_track_pid "$app_pid"

window=
for _ in $(seq 100); do
    # The program's only visible window at start is the scoreboard.
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) \
        && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the scoreboard window did not appear" >&2; exit 1; }

# Keep the pointer off the window (no hover highlight) and give the focus to a small window in
# the corner: an active scoreboard would show a blinking text caret, so no two shots would agree.
# Taking the focus to the root window does not work, openbox gives it straight back; and openbox
# activates a new window a moment after it appears, so wait for that first.
timeout 10 xdotool mousemove 0 0
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break
    sleep 0.1
done
xmessage -name giftboard-focus-holder -geometry +0+0 -buttons '' ' ' >/dev/null 2>&1 &
xvfb_session_track_pid $!
holder=$(timeout 10 xdotool search --sync --onlyvisible --classname giftboard-focus-holder \
    | head -n 1)
timeout 10 xdotool windowactivate --sync "$holder"

# Painting has settled when two shots in a row are the same.
previous=
settled=no
for _ in $(seq 30); do
    import -frame -window "$window" -strip "$out.tmp.png"
    current=$(identify -format '%#' "$out.tmp.png")
    if [ "$current" = "$previous" ]; then
        settled=yes
        break
    fi
    previous=$current
    sleep 0.2
done
[ $settled = yes ] || echo "warning: the window kept changing; this is the last shot" >&2
mv "$out.tmp.png" "$out"
echo "$out: $(identify -format '%wx%h' "$out") at scale $scale ($XVFB_SESSION_DPI DPI)"
