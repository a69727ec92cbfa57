#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR disable=SC2317  # some functions only run through poll
# The real program in a real X server (Xvfb, 1920x1080, openbox), driven with xdotool: the
# scoreboard's title and size, the gift chooser opened by a right click, the preview beside it
# while the pointer is over a gift, a pick by left click, Escape, closing the chooser with Alt+F4
# and through the window manager, a double click on a gift that
# lies over "+1", twelve reopenings of the chooser with the preview beside it each time,
# minimising the scoreboard, Ctrl+Z / Ctrl+Y / Ctrl+Shift+Z over a click on "+1", and closing it
# through the window manager while the chooser is open.
#
# A Windows executable (*.exe) runs under Wine, in a fresh prefix at 96 DPI, and the same checks
# apply: it is how Windows users meet the program.
#
# Usage: e2e.sh <giftboard executable> <screenshot dir> [contact number]
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 <giftboard executable> <screenshot dir> [contact number]" >&2
    exit 2
fi
exe=$1
shots=$2
contact=${3:-800100200}
title="青禾陌陌主播计数器 BY 青禾流光 QQ$contact"

screen_w=1920
screen_h=1080
XVFB_SESSION_SCREEN=${screen_w}x${screen_h}x24
XVFB_SESSION_DPI=96
wine=false
[[ $exe == *.exe ]] && wine=true
if $wine; then
    # shellcheck source=../wine/wine-session.sh
    . "$(dirname "$0")/../wine/wine-session.sh"
    wine_session_require_tools xdotool xwininfo wmctrl import identify timeout
    test_name=wine_real_window
    # Wine takes a moment longer to end its process.
    exit_seconds=3
else
    # shellcheck source=../../scripts/xvfb-session.sh
    . "$(dirname "$0")/../../scripts/xvfb-session.sh"
    xvfb_session_require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo wmctrl import identify \
        timeout
    test_name=e2e_real_window
    exit_seconds=2
fi

failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A failure after which the remaining steps cannot run.
fatal() {
    echo "FAIL: $*"
    [ -s "$shots/giftboard.log" ] && sed 's/^/giftboard: /' "$shots/giftboard.log"
    echo "FAIL: $test_name stopped early"
    exit 1
}
expect_eq() {
    if [ "$2" = "$3" ]; then
        pass "$1 ($2)"
    else
        fail "$1: got '$2', expected '$3'"
    fi
}
# For pixel signatures, which say nothing when printed.
expect_same() {
    if [ "$2" = "$3" ]; then
        pass "$1"
    else
        fail "$1: the pixels differ"
    fi
}

# xdotool can wait for ever (search --sync, windowactivate --sync); nothing here may hang.
xdo() { timeout 10 xdotool "$@"; }

# "x y width height" of a window's client area on the screen. xwininfo, not xdotool: xdotool of
# this vintage adds the frame offset twice under a reparenting window manager.
geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# "x y" of the pointer on the screen.
pointer() {
    xdo getmouselocation --shell | awk -F= '
        $1 == "X" { x = $2 }
        $1 == "Y" { y = $2 }
        END { print x, y }'
}

# The program's visible top-level window of the given size, if any.
visible_window_of_size() {
    local id w h
    for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        read -r _ _ w h <<<"$(geometry "$id")"
        if [ "${w}x${h}" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The chooser once it shows. Wine maps a window before its own routing of input knows where the
# window is, so a pointer event sent at once can still go to the window below; give it a moment.
shown_chooser() {
    local id
    id=$(poll 5 visible_window_of_size 512x262) || return 1
    if $wine; then sleep "${E2E_WINE_SETTLE:-0.5}"; fi
    echo "$id"
}

# Puts the pointer at x y of a window and prints the preview once it shows. Under Wine, pointer
# moves onto a window that has just been shown now and then go unreported until the pointer has
# left it and come back; that is done once, and said.
hover() {
    xdo mousemove --window "$1" "$2" "$3"
    poll 3 visible_window_of_size 169x80 && return 0
    $wine || return 1
    echo "NOTE: no preview at $2,$3 of window $1 under Wine; pointer out and back in" >&2
    xdo mousemove 5 5
    sleep 0.2
    xdo mousemove --window "$1" "$2" "$3"
    poll 3 visible_window_of_size 169x80
}

# Moves a window and waits until its client area is there.
move_window() {
    xdo windowmove "$1" "$2" "$3" || return 1
    poll 5 at_position "$@" >/dev/null
}
at_position() {
    local x y
    read -r x y _ _ <<<"$(geometry "$1")"
    [ "$x,$y" = "$2,$3" ]
}

# Polls for up to the given seconds until the command succeeds; prints its output.
poll() {
    local seconds=$1
    shift
    local tries=$((seconds * 10)) out
    while ((tries-- > 0)); do
        if out=$("$@"); then
            printf '%s\n' "$out"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

not() { ! "$@" >/dev/null; }

is_active() { [ "$(xdo getactivewindow)" = "$1" ]; }

# The chooser and the preview have no frame and stay above other windows. Wine shows a window
# that never takes the focus (the preview) as an override-redirect window: no window manager
# frames it, and it lies above every managed window.
expect_frameless_on_top() {
    local extents state
    extents=$(xprop -id "$2" _NET_FRAME_EXTENTS)
    state=$(xprop -id "$2" _NET_WM_STATE)
    if [[ $extents == *"= 0, 0, 0, 0" && $state == *_NET_WM_STATE_ABOVE* ]]; then
        pass "$1 has no frame and stays on top"
    elif $wine && xwininfo -id "$2" | grep -q 'Override Redirect State: yes'; then
        pass "$1 is an override-redirect window: no frame, above the others"
    else
        fail "$1 framed or not on top: $extents; $state"
    fi
}

# Pixel signature of a rectangle (x y width height) of a picture.
region_hash() { identify -format '%#' "$1[${4}x${5}+${2}+${3}]"; }

# Rectangles of the scoreboard that a pick may change or must not change: label_l, label_lp (at
# (80, 44) in groupBox_12 at (10, 99)) and label_r; the counts label_1 and label_2 (at (7, 15) in
# groupBox11 at (10, 29) and groupBox_21 at (219, 29)) and the difference label_4.
left_name=(8 361 80 24)
left_picture=(90 143 75 75)
right_name=(272 361 80 24)
left_count=(17 44 118 31)
right_count=(226 44 118 31)
difference=(144 60 74 31)
regions_hash() {
    echo "$(region_hash "$1" "${left_name[@]}") $(region_hash "$1" "${left_picture[@]}")" \
        "$(region_hash "$1" "${right_name[@]}") $(counts_hash "$1")"
}
counts_hash() {
    echo "$(region_hash "$1" "${left_count[@]}") $(region_hash "$1" "${right_count[@]}")" \
        "$(region_hash "$1" "${difference[@]}")"
}

# Screenshot of the scoreboard once it is painted and has settled: two captures in a row agree on
# the rectangles above. The whole window never settles, a text caret blinks in it.
screenshot() {
    local id=$1 file=$2 previous='' current tries=30
    while ((tries-- > 0)); do
        import -window "$id" -strip "$file" 2>/dev/null || return 1
        current=$(regions_hash "$file")
        # A window not painted yet is one flat colour.
        [ "$current" = "$previous" ] && [ "$(identify -format '%k' "$file")" -gt 1 ] && return 0
        previous=$current
        sleep 0.1
    done
    return 1
}

mkdir -p "$shots" || exit 1
rm -f "$shots"/*.png

if $wine; then
    wine_session_start || fatal "no X server with a window manager and a Wine prefix"
else
    xvfb_session_start || fatal "no X server with a window manager"
fi
echo "display $DISPLAY, screen ${screen_w}x${screen_h}"

# Nothing from the caller's environment may change the platform or the scale.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8

if $wine; then
    wine "$exe" >"$shots/giftboard.log" 2>&1 &
else
    "$exe" >"$shots/giftboard.log" 2>&1 &
fi
app_pid=$!
xvfb_session_track_pid "$app_pid"

# --- The scoreboard window ---------------------------------------------------------------------
board=$(poll 15 xdotool search --onlyvisible --name "^${title}\$" | head -n 1)
[ -n "$board" ] || fatal "no visible window titled '$title'"
pass "scoreboard window found by its title"
expect_eq "scoreboard title" "$(xdo getwindowname "$board")" "$title"
read -r _ _ w h <<<"$(geometry "$board")"
expect_eq "scoreboard size" "${w}x${h}" "360x390"
# A resize request through the window manager is held to the fixed size. Nothing signals that
# the request has been dealt with, so give it a moment. Wine does not pass a Windows program's
# size limits on to the X window manager, so there the request goes through; on Windows the
# fixed-size window has no sizing border to drag.
if $wine; then
    echo "SKIP: resize request through the X window manager (not held under Wine)"
else
    xdo windowsize "$board" 500 500
    sleep 0.5
    read -r _ _ w h <<<"$(geometry "$board")"
    expect_eq "scoreboard size after a resize request" "${w}x${h}" "360x390"
fi

# A known place near the middle of the screen, so that the chooser opens right at the pointer.
move_window "$board" 700 300 || fatal "cannot move the scoreboard to 700,300"
xdo mousemove 5 5
screenshot "$board" "$shots/scoreboard-start.png" || fatal "no screenshot of the scoreboard"
pass "screenshot $shots/scoreboard-start.png"

# --- Right click on the left gift name opens the chooser at the pointer -------------------------
# label_l lies at (8, 361), 80x24, inside the scoreboard.
xdo mousemove --window "$board" 48 373 || fatal "cannot move the pointer"
xdo click 3
chooser=$(shown_chooser) \
    || fatal "right click on the left gift opened no chooser"
pass "right click on the left gift name shows the 512x262 chooser"
expect_eq "chooser title" "$(xdo getwindowname "$chooser")" "$title"
expect_frameless_on_top chooser "$chooser"
read -r px py <<<"$(pointer)"
read -r cx cy _ _ <<<"$(geometry "$chooser")"
expect_eq "chooser opens at the pointer" "$cx,$cy" "$px,$py"

# --- The pointer over 游艇 (label 107, 7th cell of the top row) shows the preview -----------------
hover "$chooser" 332 33 >/dev/null
xdo mousemove_relative 1 1
preview=$(poll 5 visible_window_of_size 169x80) || fatal "no 169x80 preview while over a gift"
pass "moving over a gift shows the 169x80 preview"
expect_frameless_on_top preview "$preview"
read -r px py <<<"$(pointer)"
# Placed from the last move, which may still be on its way.
poll 2 at_position "$preview" $((cx + 512 + 5)) $((py - 40)) >/dev/null
read -r zx zy _ _ <<<"$(geometry "$preview")"
expect_eq "preview 5 pixels right of the chooser, its top 40 above the pointer" "$zx,$zy" \
    "$((cx + 512 + 5)),$((py - 40))"
import -window root -strip "$shots/chooser-and-preview.png" 2>/dev/null

# --- A left click picks the gift: chooser and preview go, the left side shows 游艇 ---------------
xdo click 1
if poll 5 not visible_window_of_size 512x262 >/dev/null \
    && poll 5 not visible_window_of_size 169x80 >/dev/null; then
    pass "a left click on a gift hides the chooser and the preview"
else
    fail "chooser or preview still visible after the pick"
fi
xdo mousemove 5 5
screenshot "$board" "$shots/scoreboard-after-pick.png" || fatal "no screenshot after the pick"
pass "screenshot $shots/scoreboard-after-pick.png"
before=$shots/scoreboard-start.png
after=$shots/scoreboard-after-pick.png
if [ "$(region_hash "$before" "${left_name[@]}")" != "$(region_hash "$after" "${left_name[@]}")" ]
then
    pass "the left gift name changed"
else
    fail "the left gift name looks the same after the pick"
fi
if [ "$(region_hash "$before" "${left_picture[@]}")" != \
    "$(region_hash "$after" "${left_picture[@]}")" ]; then
    pass "the left gift picture changed"
else
    fail "the left gift picture looks the same after the pick"
fi
if [ "$(region_hash "$before" "${right_name[@]}")" = "$(region_hash "$after" "${right_name[@]}")" ]
then
    pass "the right gift name did not change"
else
    fail "the pick for the left side changed the right gift name"
fi

# --- Escape in the chooser closes it and the preview and changes nothing -------------------------
screenshot "$board" "$shots/before-escape.png" || fatal "no screenshot before Escape"
xdo mousemove --window "$board" 48 373
xdo click 3
chooser=$(shown_chooser) || fatal "no chooser for the Escape check"
hover "$chooser" 382 83 >/dev/null
xdo mousemove_relative 1 1
poll 5 visible_window_of_size 169x80 >/dev/null || fatal "no preview before Escape"
# The window manager gives the new chooser the focus; Escape goes to the focused window.
poll 5 is_active "$chooser" >/dev/null || fail "the chooser did not get the focus when it opened"
xdo key Escape
if poll 5 not visible_window_of_size 512x262 >/dev/null \
    && poll 5 not visible_window_of_size 169x80 >/dev/null; then
    pass "Escape in the chooser hides the chooser and the preview"
else
    fail "chooser or preview still visible after Escape"
fi
xdo mousemove 5 5
screenshot "$board" "$shots/after-escape.png" || fatal "no screenshot after Escape"
expect_same "Escape leaves gifts, names and counts as they were" \
    "$(regions_hash "$shots/after-escape.png")" "$(regions_hash "$shots/before-escape.png")"

# --- Closing the chooser through the window manager closes the preview with it ------------------
# Alt+F4 goes to the focused chooser through openbox; wmctrl asks the window manager to close it
# (_NET_CLOSE_WINDOW), as a close button would. Either way the chooser gets WM_DELETE_WINDOW.
for how in alt+F4 "window manager"; do
    xdo mousemove --window "$board" 48 373
    xdo click 3
    chooser=$(shown_chooser) || fatal "no chooser to close with $how"
    hover "$chooser" 132 83 >/dev/null || fatal "no preview before closing with $how"
    if [ "$how" = alt+F4 ]; then
        poll 5 is_active "$chooser" >/dev/null || fail "the chooser did not get the focus"
        xdo key --clearmodifiers alt+F4
    else
        wmctrl -i -c "$chooser"
    fi
    if poll 5 not visible_window_of_size 512x262 >/dev/null \
        && poll 5 not visible_window_of_size 169x80 >/dev/null; then
        pass "closing the chooser with $how hides the chooser and the preview"
    else
        fail "chooser or preview still visible after closing the chooser with $how"
    fi
    # A click on the board (the centre "VS") brings nothing back.
    xdo mousemove --window "$board" 181 33
    xdo click 1
    if poll 1 visible_window_of_size 169x80 >/dev/null; then
        fail "the preview shows after a click on the board"
    fi
    xdo mousemove 5 5
done
kill -0 "$app_pid" 2>/dev/null || fatal "the program ended when its chooser was closed"

# --- A double click on a gift lying over the left "+1" picks the gift and counts nothing ---------
# A right click in the left notes at (20, 176) opens the chooser there; its gift 111 (second row,
# first column) then covers the left "+1" (pushButton11, at (4, 13) in groupBox_13 at (10, 235)),
# and the scoreboard point (40, 260) lies on both.
screenshot "$board" "$shots/before-double-click.png" || fatal "no screenshot before double click"
xdo mousemove --window "$board" 20 176
xdo click 3
chooser=$(shown_chooser) \
    || fatal "the right click in the left notes opened no chooser"
read -r bx by _ _ <<<"$(geometry "$board")"
read -r cx cy _ _ <<<"$(geometry "$chooser")"
expect_eq "chooser opens at the notes' pointer" "$cx,$cy" "$((bx + 20)),$((by + 176))"
hover "$board" 40 260 >/dev/null || fatal "no preview over the gift above \"+1\""
# Well inside the toolkit's double-click interval (400 ms without a desktop's setting).
xdo click --repeat 2 --delay 80 1
poll 5 not visible_window_of_size 512x262 >/dev/null || fail "chooser open after double click"
xdo mousemove 5 5
screenshot "$board" "$shots/after-double-click.png" || fatal "no screenshot after the double click"
before=$shots/before-double-click.png
after=$shots/after-double-click.png
expect_same "the double click over \"+1\" changed no count" "$(counts_hash "$after")" \
    "$(counts_hash "$before")"
if [ "$(region_hash "$before" "${left_name[@]}")" != "$(region_hash "$after" "${left_name[@]}")" ]
then
    pass "the double click picked the gift"
else
    fail "the double click did not pick the gift"
fi
# The same point, clicked once on its own, is the "+1": the check above looked at the right place.
xdo mousemove --window "$board" 40 260
xdo click 1
xdo mousemove 5 5
screenshot "$board" "$shots/after-plus-one.png" || fatal "no screenshot after \"+1\""
if [ "$(counts_hash "$after")" != "$(counts_hash "$shots/after-plus-one.png")" ]; then
    pass "a single click on the same point counts"
else
    fail "a single click on \"+1\" at the double click's point changed no count"
fi

# --- Twelve reopenings at alternating places: the preview is beside the chooser each time --------
# They check where the X11 program places the preview. Under Wine a just-shown chooser now and
# then gets no pointer input at all for a while (no hover, no click), more often the more often it
# is reopened under load, so Wine skips them; the placement is the same code on both.
# Odd rounds open from the left gift name, even rounds from the right notes; each round hovers
# another gift, then picks it.
places=("300 150" "48 373")
if $wine; then
    echo "SKIP: twelve reopenings (a just-shown window under Wine may miss pointer input)"
else
    for round in $(seq 1 12); do
        read -r wx wy <<<"${places[round % 2]}"
        xdo mousemove --window "$board" "$wx" "$wy"
        xdo click 3
        if ! chooser=$(shown_chooser); then
            fail "round $round: the right click at $wx,$wy opened no chooser"
            continue
        fi
        read -r px py <<<"$(pointer)"
        if ! poll 2 at_position "$chooser" "$px" "$py" >/dev/null; then
            read -r cx cy _ _ <<<"$(geometry "$chooser")"
            fail "round $round: chooser at $cx,$cy, not at the pointer $px,$py"
        fi
        # One move onto a gift: the preview is placed once, from that move.
        if ! preview=$(hover "$chooser" $((32 + 50 * (round % 10))) $((33 + 50 * (round % 4)))); then
            fail "round $round: no preview"
        else
            read -r _ gy <<<"$(pointer)"
            want="$((px + 512 + 5)),$((gy - 40))"
            if poll 2 at_position "$preview" "${want%,*}" "${want#*,}" >/dev/null; then
                pass "round $round: preview at $want, beside the chooser at $px,$py"
            else
                read -r zx zy _ _ <<<"$(geometry "$preview")"
                fail "round $round: preview at $zx,$zy, expected $want (chooser at $px,$py)"
            fi
        fi
        xdo click 1
        poll 5 not visible_window_of_size 512x262 >/dev/null || fail "round $round: no pick"
        xdo mousemove 5 5
    done
fi

# --- Minimising the scoreboard hides the chooser and the preview --------------------------------
xdo mousemove --window "$board" 48 373
xdo click 3
chooser=$(shown_chooser) || fatal "no chooser before minimising"
hover "$chooser" 82 33 >/dev/null || fatal "no preview before minimising"
xdo windowminimize "$board"
if poll 5 not visible_window_of_size 512x262 >/dev/null \
    && poll 5 not visible_window_of_size 169x80 >/dev/null; then
    pass "minimising the scoreboard hides the chooser and the preview"
else
    fail "chooser or preview still visible with the scoreboard minimised"
fi
xdo windowactivate --sync "$board" || fatal "cannot bring the scoreboard back"
poll 5 visible_window_of_size 360x390 >/dev/null || fatal "the scoreboard did not come back"
if visible_window_of_size 512x262 >/dev/null; then
    fail "the chooser came back with the scoreboard"
else
    pass "the chooser stays closed when the scoreboard comes back"
fi

# --- Ctrl+Z takes back a click on the left "+1"; Ctrl+Y and Ctrl+Shift+Z do it again -----------
# pushButton11 ("+1") lies at (14, 248), 41x23, label_1 (the left count) at (17, 44), 118x31 and
# label_4 (the difference) at (144, 60), 74x31, inside the scoreboard.
left_count=(17 44 118 31)
difference=(144 60 74 31)
# Pixel signature of the left count and the difference as the scoreboard shows them now.
counts_now() {
    import -window "$board" -strip "$shots/counts.png" 2>/dev/null || return 1
    echo "$(region_hash "$shots/counts.png" "${left_count[@]}")" \
        "$(region_hash "$shots/counts.png" "${difference[@]}")"
}
counts_are() { [ "$(counts_now)" = "$1" ]; }
counts_other_than() {
    local now
    now=$(counts_now) && [ "$now" != "$1" ] && echo "$now"
}
expect_counts() { # expect_counts <what> <signature>
    if poll 5 counts_are "$2" >/dev/null; then
        pass "$1"
    else
        fail "$1: the counts do not show what they should"
    fi
}

xdo windowactivate --sync "$board" || fatal "cannot activate the scoreboard"
xdo mousemove 5 5
no_count=$(poll 5 counts_now) || fatal "no screenshot of the counts"
xdo mousemove --window "$board" 34 259
xdo click 1
one=$(poll 5 counts_other_than "$no_count") || fatal "a click on the left +1 changed no count"
pass "a click on the left +1 shows a count and a difference"
xdo key --clearmodifiers ctrl+z
expect_counts "Ctrl+Z over the click on +1 takes the count back" "$no_count"
xdo key --clearmodifiers ctrl+y
expect_counts "Ctrl+Y shows the count again" "$one"
xdo key --clearmodifiers ctrl+z
expect_counts "Ctrl+Z takes it back again" "$no_count"
xdo key --clearmodifiers ctrl+shift+z
expect_counts "Ctrl+Shift+Z shows the count again" "$one"
# A name field the operator has not typed into passes the keys on to the window.
xdo mousemove --window "$board" 76 15
xdo click 1
xdo key --clearmodifiers ctrl+z
expect_counts "Ctrl+Z in an untouched name field takes the count back" "$no_count"
xdo key --clearmodifiers ctrl+y
expect_counts "Ctrl+Y in an untouched name field shows it again" "$one"

# --- Near the bottom-right corner the chooser is held at (width - 690, height - 305) -------------
move_window "$board" 1500 650 || fatal "cannot move the scoreboard to 1500,650"
xdo mousemove --window "$board" 48 373
xdo click 3
chooser=$(shown_chooser) || fatal "the second right click opened no chooser"
read -r px py <<<"$(pointer)"
if ((px <= screen_w - 690 || py <= screen_h - 305)); then
    fail "pointer at $px,$py not beyond the bounds: the window manager moved the scoreboard"
fi
read -r cx cy _ _ <<<"$(geometry "$chooser")"
expect_eq "chooser held inside the screen" "$cx,$cy" "$((screen_w - 690)),$((screen_h - 305))"

# --- Closing the scoreboard through the window manager ends the program, chooser and all --------
# The chooser has the focus now; openbox's alt+F4 closes the active window (WM_DELETE_WINDOW).
xdo windowactivate --sync "$board" || fatal "cannot activate the scoreboard"
visible_window_of_size 512x262 >/dev/null || fatal "the chooser closed before the scoreboard"
xdo key --clearmodifiers alt+F4
tries=$((exit_seconds * 10))
while ((tries-- > 0)) && kill -0 "$app_pid" 2>/dev/null; do sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program still runs $exit_seconds s after its scoreboard was closed"
else
    wait "$app_pid"
    status=$?
    xvfb_session_untrack_pid "$app_pid"
    expect_eq "exit status after closing the scoreboard with the chooser open" "$status" 0
fi

if [ -s "$shots/giftboard.log" ]; then
    echo "program output:"
    sed 's/^/giftboard: /' "$shots/giftboard.log"
fi
if ((failures > 0)); then
    echo "FAIL: $test_name, $failures check(s) failed; screenshots in $shots"
    exit 1
fi
echo "PASS: $test_name; screenshots in $shots"
exit 0
