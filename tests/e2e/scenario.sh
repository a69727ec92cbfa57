# shellcheck shell=bash disable=SC2034 # the globals are the scenarios'
# Sourced by each end-to-end scenario (tests/e2e/scenarios/*.sh): the real program in a private X
# server (Xvfb, 1920x1080, openbox), driven with xdotool. A Windows executable (*.exe) runs under
# Wine in a fresh prefix at 96 DPI and meets the same checks: it is how Windows users meet the
# program. Where Wine differs, the scenario says so beside the check ("Wine:").
#
# Usage of a scenario: <scenario>.sh <giftboard executable> <screenshot dir> [contact number] [...]
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
#
# Widget places come from the forms themselves (board_rect label_l, chooser_point labelEx_107),
# window sizes from the forms' top-level widgets: nothing here repeats the form.

# shellcheck source=../session/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../session/session.sh"

if [ $# -lt 2 ]; then
    echo "usage: $0 <giftboard executable> <screenshot dir> [contact number]" >&2
    exit 2
fi
EXE=$1
SCENARIO=$(basename "$0" .sh)
SHOTS=$2/$SCENARIO
TITLE=$(program_title "${3:-800100200}")
shift $(($# < 3 ? $# : 3))
ON_WINE=false
[[ $EXE == *.exe ]] && ON_WINE=true
if $ON_WINE; then report_begin "wine_$SCENARIO"; else report_begin "e2e_$SCENARIO"; fi
mkdir -p "$SHOTS" && rm -f "$SHOTS"/*.png
on_wine() { $ON_WINE; }

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)
FORM_BOARD=$src/app/widget.ui
FORM_CHOOSER=$src/chooser/picture.ui.in
FORM_PREVIEW=$src/chooser/zoom.ui
form_load "$FORM_BOARD"
form_load "$FORM_CHOOSER"
form_load "$FORM_PREVIEW"
form_size() { local w h; read -r _ _ w h <<<"$(form_rect "$1" "$2")"; echo "${w}x$h"; }
BOARD_SIZE=$(form_size "$FORM_BOARD" Widget)
CHOOSER_SIZE=$(form_size "$FORM_CHOOSER" Picture)
PREVIEW_SIZE=$(form_size "$FORM_PREVIEW" Zoom)
board_rect() { form_rect "$FORM_BOARD" "$1"; }
board_point() { form_point "$FORM_BOARD" "$1"; }
chooser_rect() { form_rect "$FORM_CHOOSER" "$1"; }
chooser_point() { form_point "$FORM_CHOOSER" "$1"; }
# The chooser's gifts are labelEx_101 (top left) to labelEx_147, ten to a row.
gift() { printf 'labelEx_1%02d\n' "$1"; }

if $ON_WINE; then
    session_require wine wineboot wineserver Xvfb openbox xdpyinfo xprop xwininfo xdotool wmctrl \
        import identify timeout python3 flock
else
    session_require Xvfb openbox xdpyinfo xprop xwininfo xdotool wmctrl import identify timeout \
        python3
fi

BOARD=
CHOOSER=
PREVIEW=

# A session of its own (at the given DPI; under Wine, the prefix's LogPixels) and the program in
# it; $BOARD is the scoreboard once it shows. --ime: with a real input method, ibus with Pinyin
# (session_start_ibus). Under Wine ibus serves X's input method, which Wine's own input method
# turns into the Windows input-method messages, in a Chinese locale as the operators' (Wine's XIM
# takes no key in C.UTF-8).
# shellcheck disable=SC2120 # the options are optional
scenario_launch() { # scenario_launch [--ime] [--dpi N]
    local ime=false locale=C.UTF-8
    if [ "${1:-}" = --ime ]; then
        ime=true
        shift
    fi
    if $ON_WINE; then
        session_start_wine "$@" || fatal "no X server with a window manager and a Wine prefix"
    else
        session_start "$@" || fatal "no X server with a window manager"
    fi
    if $ime; then
        session_require dbus-daemon ibus-daemon ibus xclip
        if $ON_WINE; then
            locale -a | grep -qix zh_CN.utf8 || {
                echo "SKIP: no zh_CN.UTF-8 locale (scripts/install-deps.sh --windows makes it)"
                exit 77
            }
            session_start_ibus --xim || fatal "no ibus with Pinyin serving XIM"
            locale=zh_CN.UTF-8
        else
            session_start_ibus || fatal "no ibus with Pinyin"
        fi
    fi
    # Nothing from the caller's environment may change the platform or the scale.
    session_clear_qt
    export QT_QPA_PLATFORM=xcb LC_ALL=$locale
    session_launch giftboard "$EXE"
    BOARD=$(wait_window 30 --name "^${TITLE}\$")
    # Wine itself may fail to start a process the program needs (its log says so); that is met
    # with one more start, said. Any other failure to show the window fails at once.
    if [ -z "$BOARD" ] && $ON_WINE &&
        session_wine_start_failed_in "$SESSION_DIR/giftboard.log"; then
        session_show_logs >&2
        session_log "Wine failed to start a process of its own (above);" \
            "starting the program once more"
        session_wine_kill
        session_launch giftboard "$EXE"
        BOARD=$(wait_window 30 --name "^${TITLE}\$")
    fi
    [ -n "$BOARD" ] || fatal "no visible window titled '$TITLE'"
    wine_input_ready "$BOARD" || fatal "the scoreboard is not ready for input"
}

# The scoreboard at a known place near the middle of the screen, so that the chooser opens right
# at the pointer, with the pointer off it.
# shellcheck disable=SC2120 # the option is optional
scenario_start() { # scenario_start [--ime]
    scenario_launch "$@"
    board_to 700 300
    pointer_park
}
board_to() {
    window_move "$BOARD" "$1" "$2" >/dev/null || fatal "cannot move the scoreboard to $1,$2"
}

chooser_shown() { window_of_size "$SESSION_PID" "$CHOOSER_SIZE"; }
preview_shown() { window_of_size "$SESSION_PID" "$PREVIEW_SIZE"; }
# Both go within 5 s.
chooser_and_preview_gone() { poll 5 not chooser_shown && poll 5 not preview_shown; }

# Points at the board (a widget's middle, or x y) and clicks there.
board_click() { # board_click <button> <widget> | <button> <x> <y>
    local button=$1 x y
    shift
    if [ $# = 1 ]; then read -r x y <<<"$(board_point "$1")"; else x=$1 y=$2; fi
    pointer_to "$BOARD" "$x" "$y" && click "$button"
}

# A right click on the board (a widget's middle, or x y) and the chooser that it opens: $CHOOSER.
open_chooser() { # open_chooser <widget> | <x> <y>
    board_click 3 "$@" || return 1
    CHOOSER=$(poll 5 chooser_shown) || return 1
    wine_input_ready "$CHOOSER"
}

# Wine: it maps a new window before its own routing of input knows where the window is, so a
# pointer event sent at once can go to the window below or nowhere. Its thread takes the input
# focus for the window only after it has handled the mapping and the placing (window_focused):
# wait for that before pointing at the window.
# Even then its idea of the place can be wrong: openbox frames a window that is shown (again) by
# reparenting it into a frame that starts at (0,0) and moving that frame into place afterwards.
# Wine reads the window's place from the X server when it handles the reparenting's
# ConfigureNotify; if that falls between the two, it takes (0,0) for the place, and as the window
# itself did not move, no later event tells it better. Its routing of input then sends the pointer
# over the window to whatever lies at its real place (the scoreboard), for as long as the window
# stays. A move there and back makes openbox send the window its real place (a synthetic
# ConfigureNotify) before the pointer comes; the window ends where the program put it.
wine_input_ready() { # wine_input_ready <window>
    $ON_WINE || return 0
    local x y
    if ! poll 5 window_focused "$1"; then
        session_log "Wine did not take the input focus for window $1 within 5 s"
        return 1
    fi
    read -r x y _ _ <<<"$(window_geometry "$1")" || return 1
    window_move "$1" $((x + 1)) "$y" >/dev/null && window_move "$1" "$x" "$y" >/dev/null && return 0
    session_log "could not move window $1 there and back at $x,$y"
    return 1
}

# Puts the pointer at x y of a window and waits for the preview: $PREVIEW.
hover() { # hover <window> <x> <y>
    pointer_to "$@" || return 1
    PREVIEW=$(poll 3 preview_shown)
}
hover_gift() { # hover_gift <gift label>: over that gift of $CHOOSER
    local x y
    read -r x y <<<"$(chooser_point "$1")"
    hover "$CHOOSER" "$x" "$y"
}

# The chooser and the preview have no frame and stay above other windows. Wine shows a window that
# never takes the focus (the preview) as an override-redirect window: no window manager frames
# it, and it lies above every managed window.
expect_frameless_on_top() { # expect_frameless_on_top <what> <window>
    local extents state
    extents=$(window_property "$2" _NET_FRAME_EXTENTS)
    state=$(window_property "$2" _NET_WM_STATE)
    if [[ $extents == *"= 0, 0, 0, 0" && $state == *_NET_WM_STATE_ABOVE* ]]; then
        pass "$1 has no frame and stays on top"
    elif $ON_WINE && window_override_redirect "$2"; then
        pass "$1 is an override-redirect window: no frame, above the others"
    else
        fail "$1 framed or not on top: $extents; $state"
    fi
}

# Pixel signatures of parts of the scoreboard in a screenshot of it.
parts_hash() { # parts_hash <file.png> <widget>...
    local file=$1 part rects=()
    shift
    for part in "$@"; do rects+=("$(board_rect "$part")"); done
    regions_hash "$file" "${rects[@]}"
}
# What a pick, a click or a reset can change: the gift names and the left picture, the counts and
# the difference.
GIFT_PARTS=(label_l label_lp label_r)
COUNT_PARTS=(label_1 label_2 label_4)
counts_hash() { parts_hash "$1" "${COUNT_PARTS[@]}"; }
# A settled screenshot of the scoreboard in $SHOTS, with the pointer off it.
board_shot() { # board_shot <name>: $SHOTS/<name>.png
    local rects=() part
    pointer_park
    for part in "${GIFT_PARTS[@]}" "${COUNT_PARTS[@]}"; do rects+=("$(board_rect "$part")"); done
    shot_settled "$BOARD" "$SHOTS/$1.png" "${rects[@]}" \
        || fatal "no screenshot $1 of the scoreboard"
}

# --- Typing through the input method (scenario_start --ime) ---

# Clicks into a field and puts the cursor at the end of its text.
field_focus() { # field_focus <widget>
    board_click 1 "$1" || return 1
    case $1 in plainTextEdit*) keys ctrl+End ;; *) keys End ;; esac
}
# Pinyin as an operator types it, for the input method to compose: xdotool's keys go through it.
type_keys() { xdo type --delay 40 "$1"; }
# Pinyin typed and left composing in a field, once the field shows all of it: two captures in a
# row agree. A click sent before the input method has taken every key commits only part of it, and
# ibus commits the rest later into whatever then has the focus.
compose_keys() { # compose_keys <widget> <pinyin>
    type_keys "$2" && shot_settled "$BOARD" "$SHOTS/composing.png" "$(board_rect "$1")"
}
# Pinyin typed and committed with space, the first candidate.
type_pinyin() { type_keys "$1" && keys space; }
# Wine 8's input method hands over what space commits (the result string) only after it has ended
# the composition, when Qt's Windows input context has let go of the field: the text is lost, in
# a bare Qt window as well. A scenario that commits so runs on Linux only.
scenario_commits_with_space() {
    on_wine || return 0
    echo "SKIP: Pinyin committed with space, which Wine 8's input method loses on its way to Qt"
    exit 77
}
# Ctrl with the given keys, held down until the condition holds (its output is printed) or the
# seconds are over. Under Wine, X's input method has a key that ibus is given come back to Wine
# after the keys sent after it: a chord sent at once (xdotool's ctrl+a) can then reach the program
# as the bare letter. With Ctrl still down, the key comes back with it.
ctrl_held() { # ctrl_held <seconds> <keys> <condition...>
    local seconds=$1 status=0
    local -a chord
    read -ra chord <<<"$2"
    shift 2
    xdo keydown Control_L || return 1
    xdo key "${chord[@]}" && poll "$seconds" "$@" || status=1
    xdo keyup Control_L
    return "$status"
}
# The whole text of a field as the program copies it, read back from the clipboard. The clipboard
# holds a marker first: an empty field copies nothing, and the marker stays. It is served to every
# reader until the program's copy replaces it: Wine reads it too, as soon as it is there, and a
# marker served once would leave Wine's clipboard waiting for it (a second or more) before the
# program's copy could come.
FIELD_MARKER='<nothing copied>'
field_text() { # field_text <widget>
    local text
    printf '%s' "$FIELD_MARKER" | timeout 5 xclip -quiet -i -selection clipboard \
        >/dev/null 2>&1 &
    poll 2 clipboard_is "$FIELD_MARKER" >/dev/null || return 1
    board_click 1 "$1" || return 1
    # The copy is the program's to make; an empty field's marker is known for one only after it
    # has had the keys for a while.
    text=$(ctrl_held 0.6 "a c" clipboard_other_than "$FIELD_MARKER") || text=
    printf '%s\n' "$text"
}
# Pixel signature of a widget of the scoreboard as it shows now.
field_look() { # field_look <widget>
    shot_window "$BOARD" "$SHOTS/look.png" && parts_hash "$SHOTS/look.png" "$1"
}
field_look_other_than() { # field_look_other_than <widget> <signature>
    local now
    now=$(field_look "$1") && [ "$now" != "$2" ] && echo "$now"
}
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }
clipboard_other_than() {
    local now
    now=$(clipboard_text) && [ "$now" != "$1" ] && printf '%s' "$now"
}
expect_field() { # expect_field <what> <widget> <text>
    expect_eq "$1" "$(field_text "$2")" "$3"
}

scenario_end() { report_end "screenshots in $SHOTS"; }
