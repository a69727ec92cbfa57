# shellcheck shell=bash
# Sourced library for every test and script that needs a screen: a private X server with the
# openbox window manager, optionally a Wine prefix on it, waits with a time limit, the pointer and
# the keys (xdotool), screenshots (ImageMagick) and a pass/fail report whose closing line CTest and
# CI read. Every wait here is bounded; nothing may hang a test.
#
#   . tests/session/session.sh
#   report_begin my_test                  # names the closing line
#   session_require Xvfb openbox xdotool  # exit 77 (CTest: skipped) when a tool is missing
#   session_start --dpi 144 || fatal "no X server"
#   session_launch app ./giftboard        # $SESSION_PID; its output in $SESSION_DIR/app.log
#   id=$(wait_window 15 --name "^title\$") || fatal "no window"
#   expect_eq "size" "$(window_size "$id")" 360x390
#   report_end                            # "PASS: my_test" (0) or "FAIL: my_test, N ..." (1)
#
# session_start [--dpi N] [--screen WxHxD] [--second-screen WxH] [--no-wm]
#   Xvfb (default 1920x1080x24 at 96 DPI, a desktop at 100 %; Xvfb's own 100 DPI would make Qt
#   scale by 1.04) and openbox; exports DISPLAY and XDG_RUNTIME_DIR; $SESSION_DIR is a private
#   folder removed with the session. --second-screen adds a screen of that size right of the
#   first: Xvfb has a single RandR output, which Qt reads as one screen, so that session runs
#   TigerVNC's Xvnc instead (no network port, RFB on a private Unix socket) and splits its
#   framebuffer into two outputs (screen-layout.py), which Qt names VNC-0 and VNC-1. --no-wm: no
#   window manager, for figures measured without one.
# session_wine_run [--ran FILE] PROGRAM [ARGS]
#   Runs a Windows program in the foreground; Wine's own failure to start, recognised exactly, is
#   followed by one more start, and said; any other failure is returned at once.
# session_start_wine [--dpi N]
#   The same X server at 96 DPI and a Wine prefix ($WINEPREFIX) whose LogPixels is N (120 is
#   125 %, 144 is 150 %, 192 is 200 %), the way Windows sets a scale. With SESSION_WINE_TEMPLATE
#   set to a folder, the prefix is a copy of one booted there once (made under a lock, kept for
#   the next test) rather than booted afresh.
# session_start_ibus [--xim] [ENGINE]
#   A real input method for the programs launched after it: a D-Bus session bus and an ibus
#   daemon of the session's own, its settings in memory, with the engine (libpinyin, Debian's
#   Pinyin, unless named) switched on; exports QT_IM_MODULE=ibus and IBUS_ADDRESS. --xim: ibus
#   serves X's input method (XIM) as well and XMODIFIERS names it, for a program that speaks only
#   that, as Wine does; Wine's XIM needs a locale that X knows for it (zh_CN.UTF-8, not C.UTF-8).
# The session's EXIT trap ends the launched and tracked processes, ibus, Wine, openbox and the server
# (INT and TERM exit through it); a caller with cleanup of its own calls session_stop from its own
# trap, set after session_start.
#
# Report       report_begin NAME; pass, fail, skip, fatal MESSAGE; check WHAT COMMAND...;
#              expect_eq / expect_same / expect_differ WHAT GOT WANTED; report_end [NOTE]
# Session      session_require TOOL...; session_start; session_start_wine; session_start_ibus;
#              session_stop;
#              session_launch NAME PROGRAM [ARGS] ($SESSION_PID); session_wait_exit PID SECONDS
#              ($SESSION_STATUS); session_wine_idle SECONDS; session_wine_kill; session_track /
#              session_untrack / session_kill / session_alive PID; session_clear_qt
# Waits        poll SECONDS COMMAND...; not COMMAND...; holds_until SECONDS INVARIANT COMMAND...;
#              wait_window SECONDS SEARCH-OPTIONS...
# Windows      window_geometry / window_size / window_active / window_focused ID; window_at and
#              window_move ID X Y; window_of_size PID WxH; window_property ID PROPERTY;
#              window_override_redirect ID
# Pointer,keys xdo ARGS...; pointer_to ID X Y; pointer_park; pointer_xy; click [BUTTON];
#              double_click [BUTTON]; keys KEYS...
# Clipboard    clipboard_text: what the clipboard holds
# Screenshots  shot_window ID FILE; shot_screen FILE; region_hash FILE X Y W H;
#              regions_hash FILE "X Y W H"...; shot_settled ID FILE "X Y W H"...
# Forms        form_load FORM; form_rect / form_point FORM OBJECT-NAME
# The program  $PROGRAM_NAME; program_title CONTACT-NUMBER

SESSION_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The system's Python starts in a tenth of the time of a version manager's shim on PATH; the
# helpers need nothing beyond its standard library.
SESSION_PYTHON=$(command -v /usr/bin/python3 || command -v python3)
SESSION_DIR=
SESSION_SERVER_PID=
SESSION_WM_PID=
SESSION_PIDS=()
SESSION_PID=
# shellcheck disable=SC2034 # for the caller of session_wait_exit
SESSION_STATUS=
SESSION_WINE=false
SESSION_IBUS_PIDS=()
REPORT_NAME=${REPORT_NAME:-$(basename "$0" .sh)}
# The program's name and its scoreboard's window title for a build's contact number, as
# src/app/boardtexts.h makes it.
PROGRAM_NAME="青禾陌陌主播计数器"
program_title() { echo "$PROGRAM_NAME BY 青禾流光 QQ$1"; }
REPORT_FAILURES=0

session_log() { printf 'session: %s\n' "$*" >&2; }

# --- Report --------------------------------------------------------------------------------------

report_begin() { REPORT_NAME=$1; REPORT_FAILURES=0; }
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    REPORT_FAILURES=$((REPORT_FAILURES + 1))
}
# A check not made here, and why.
skip() { echo "SKIP: $*"; }
# A failure after which the remaining steps cannot run.
fatal() {
    echo "FAIL: $*"
    session_show_logs
    echo "FAIL: $REPORT_NAME stopped early"
    exit 1
}
# The closing line, and the exit status that goes with it.
report_end() {
    session_show_logs
    if ((REPORT_FAILURES > 0)); then
        echo "FAIL: $REPORT_NAME, $REPORT_FAILURES check(s) failed${1:+; $1}"
        exit 1
    fi
    echo "PASS: $REPORT_NAME${1:+; $1}"
    exit 0
}
expect_eq() { # expect_eq <what> <got> <expected>
    if [ "$2" = "$3" ]; then pass "$1 ($2)"; else fail "$1: got '$2', expected '$3'"; fi
}
# For pixel signatures and the like, which say nothing when printed.
expect_same() {
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: they differ"; fi
}
expect_differ() {
    if [ "$2" != "$3" ]; then pass "$1"; else fail "$1: nothing changed"; fi
}
check() { # check <what> <command...>: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# For tests: ends the caller with 77, which CTest reports as skipped, when a tool is missing.
session_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/install-deps.sh --test installs it)"
            exit 77
        fi
    done
}

# --- Waits ---------------------------------------------------------------------------------------

# Runs the command every 0.1 s until it succeeds, for at most the given seconds (fractions
# allowed); prints the output of the run that succeeded.
poll() {
    local tenths out
    tenths=$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 }')
    shift
    while ((tenths-- > 0)); do
        if out=$("$@" 2>/dev/null); then
            [ -z "$out" ] || printf '%s\n' "$out"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
not() { ! "$@" >/dev/null 2>&1; }
# A negative check made to last: runs the invariant (one command) and then the condition every
# 0.1 s, until the condition succeeds, for at most the given seconds. Status 0 when the invariant
# held throughout, the step where the condition succeeded included; 1 as soon as it failed; 2
# when the condition never succeeded.
holds_until() { # holds_until <seconds> <invariant> <condition...>
    local tenths invariant=$2
    tenths=$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 }')
    shift 2
    while ((tenths-- > 0)); do
        "$invariant" >/dev/null 2>&1 || return 1
        if "$@" >/dev/null 2>&1; then
            "$invariant" >/dev/null 2>&1 || return 1
            return 0
        fi
        sleep 0.1
    done
    return 2
}

# --- Processes -----------------------------------------------------------------------------------

# The Qt variables that choose the platform, the scale or the style. A session's program runs
# without any of them from the caller's environment; the caller sets the platform afterwards.
SESSION_QT_VARIABLES=(QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_DEVICE_PIXEL_RATIO QT_USE_PHYSICAL_DPI QT_FONT_DPI)
session_clear_qt() { unset "${SESSION_QT_VARIABLES[@]}"; }

# Processes started in the session are ended before Wine, the window manager and the server.
session_track() { SESSION_PIDS+=("$1"); }
# For a process that has been waited for: its number may belong to another process by now.
session_untrack() {
    local pid kept=()
    for pid in "${SESSION_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    SESSION_PIDS=("${kept[@]}")
}
# A child that has ended but not been waited for is a zombie; it counts as gone.
session_alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}
# Ends one process: politely, then after a second by force. Safe under "set -e".
session_kill() {
    local pid=$1 tries=10
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    while ((tries-- > 0)) && session_alive "$pid"; do sleep 0.1; done
    if session_alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    wait "$pid" 2>/dev/null || true
}
# Waits up to the given seconds for a launched process to end and sets SESSION_STATUS to its exit
# status. Not in a subshell: only the shell that launched it can wait for it. Once it has ended,
# wait_window no longer gives up on its account (a window it started may still come).
session_wait_exit() { # session_wait_exit <pid> <seconds>
    poll "$2" not session_alive "$1" || return 1
    SESSION_STATUS=0
    # shellcheck disable=SC2034 # the caller's
    wait "$1" || SESSION_STATUS=$?
    session_untrack "$1"
    [ "$SESSION_PID" != "$1" ] || SESSION_PID=
}

# Starts a program in the session, under Wine for a *.exe, with its output in
# $SESSION_DIR/<name>.log (shown by fatal and report_end); $SESSION_PID is its process.
session_launch() { # session_launch <name> <program> [arguments]
    local name=$1
    shift
    if [[ $1 == *.exe ]]; then
        wine "$@" >"$SESSION_DIR/$name.log" 2>&1 &
    else
        "$@" >"$SESSION_DIR/$name.log" 2>&1 &
    fi
    SESSION_PID=$!
    session_track "$SESSION_PID"
}
session_show_logs() {
    local log
    [ -n "$SESSION_DIR" ] || return 0
    for log in "$SESSION_DIR"/*.log; do
        [ -s "$log" ] || continue
        case $log in */server.log | */openbox.log | */wineboot.log | */layout.log) continue ;; esac
        sed "s/^/$(basename "$log" .log): /" "$log"
        : >"$log"
    done
}

# --- The X server and the window manager ---------------------------------------------------------

session_wm_running() {
    # openbox announces itself on the root window once it manages the screen.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# shellcheck disable=SC2120 # the options are optional
session_start() {
    local dpi=96 screen=1920x1080x24 second='' wm=true
    while (($# > 0)); do
        case $1 in
        --dpi) dpi=$2 ;;
        --screen) screen=$2 ;;
        --second-screen) second=$2 ;;
        --no-wm) wm=false; shift; continue ;;
        *) session_log "unknown option $1"; return 1 ;;
        esac
        shift 2
    done
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/session.XXXXXX") || return 1
    trap 'session_stop' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    session_start_server "$screen" "$dpi" "$second" || return 1
    # Qt wants a private runtime directory; root has none in a bare container.
    export XDG_RUNTIME_DIR=$SESSION_DIR/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    $wm || return 0
    openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
    SESSION_WM_PID=$!
    if ! poll 15 session_wm_running; then
        session_log "openbox did not start:"
        cat "$SESSION_DIR/openbox.log" >&2
        return 1
    fi
}

# -displayfd lets the server pick a free display number and report it once it accepts clients.
# -noreset: by default the server resets when its last client leaves, and a client that connects
# during the reset (openbox right after the readiness check) is turned away.
session_start_server() { # <WxHxD> <dpi> [second screen WxH]
    local screen=$1 dpi=$2 second=$3 first=${1%x*}
    if [ -z "$second" ]; then
        Xvfb -displayfd 3 -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -noreset \
            3>"$SESSION_DIR/display" >"$SESSION_DIR/server.log" 2>&1 &
    else
        Xvnc -displayfd 3 -geometry "$first" -depth "${screen##*x}" -dpi "$dpi" -nolisten tcp \
            -noreset -SecurityTypes None -rfbport -1 -rfbunixpath "$SESSION_DIR/rfb" \
            -rfbunixmode 0600 -AcceptSetDesktopSize=1 \
            3>"$SESSION_DIR/display" >"$SESSION_DIR/server.log" 2>&1 &
    fi
    SESSION_SERVER_PID=$!
    if ! poll 15 grep -q '^[0-9]' "$SESSION_DIR/display"; then
        session_log "the X server did not start:"
        cat "$SESSION_DIR/server.log" >&2
        return 1
    fi
    DISPLAY=:$(head -n 1 "$SESSION_DIR/display")
    export DISPLAY
    if ! poll 10 xdpyinfo >/dev/null; then
        session_log "display $DISPLAY does not answer"
        return 1
    fi
    [ -z "$second" ] || session_split_screen "$first" "$second" "$dpi"
}

session_split_screen() { # <first WxH> <second WxH> <dpi>
    if ! "$SESSION_PYTHON" "$SESSION_LIB_DIR/screen-layout.py" "$SESSION_DIR/rfb" "$1+0+0" \
        "$2+${1%x*}+0" >"$SESSION_DIR/layout.log" 2>&1; then
        session_log "the second screen could not be made:"
        cat "$SESSION_DIR/layout.log" >&2
        return 1
    fi
    # Qt reads the logical DPI from Xft.dpi before the screen's size; Xvnc's outputs have none.
    echo "Xft.dpi: $3" | xrdb -merge
}

session_stop() {
    local pid
    for pid in "${SESSION_PIDS[@]}"; do session_kill "$pid"; done
    SESSION_PIDS=()
    # ibus-daemon ends the engines it started.
    for pid in "${SESSION_IBUS_PIDS[@]}"; do session_kill "$pid"; done
    SESSION_IBUS_PIDS=()
    if $SESSION_WINE && [ -n "${WINEPREFIX:-}" ]; then session_wine_kill; fi
    SESSION_WINE=false
    session_kill "$SESSION_WM_PID"
    session_kill "$SESSION_SERVER_PID"
    SESSION_WM_PID=
    SESSION_SERVER_PID=
    if [ -n "$SESSION_DIR" ]; then rm -rf "$SESSION_DIR"; fi
    SESSION_DIR=
    return 0
}

# --- An input method -----------------------------------------------------------------------------

# Nothing of the caller's desktop: the bus is a private socket, the settings live in memory and
# the engine's user dictionary in the session's folder. The engine takes some seconds to load its
# dictionaries the first time; until it is on, nothing typed reaches it.
session_start_ibus() { # session_start_ibus [--xim] [engine]
    local xim=()
    if [ "${1:-}" = --xim ]; then
        xim=(--xim)
        shift
    fi
    local engine=${1:-libpinyin}
    export XDG_CONFIG_HOME=$SESSION_DIR/config XDG_CACHE_HOME=$SESSION_DIR/cache
    export GSETTINGS_BACKEND=memory
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION_DIR/bus
    dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" \
        >"$SESSION_DIR/dbus.log" 2>&1 &
    SESSION_IBUS_PIDS+=($!)
    if ! poll 10 test -S "$SESSION_DIR/bus"; then
        session_log "the session bus did not start:"
        cat "$SESSION_DIR/dbus.log" >&2
        return 1
    fi
    ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf \
        --cache=none --desktop=session "${xim[@]}" >"$SESSION_DIR/ibus.log" 2>&1 &
    SESSION_IBUS_PIDS+=($!)
    IBUS_ADDRESS=$(poll 15 session_ibus_address) || {
        session_log "ibus did not start:"
        cat "$SESSION_DIR/ibus.log" >&2
        return 1
    }
    export IBUS_ADDRESS QT_IM_MODULE=ibus
    if ! poll 60 session_ibus_engine_on "$engine"; then
        session_log "the ibus engine $engine did not come on:"
        cat "$SESSION_DIR/ibus.log" >&2
        return 1
    fi
    ((${#xim[@]} > 0)) || return 0
    # A program that opens X's input method before the server is there goes without one.
    if ! poll 15 session_ibus_xim_served; then
        session_log "ibus does not serve XIM:"
        cat "$SESSION_DIR/ibus.log" >&2
        return 1
    fi
    export XMODIFIERS=@im=ibus
}
session_ibus_xim_served() { xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=ibus'; }
session_ibus_address() {
    local address
    address=$(ibus address 2>/dev/null) && [[ $address == unix:* ]] && echo "$address"
}
# Switching the engine on may report failure when it did switch: what is on then tells.
session_ibus_engine_on() {
    ibus engine "$1" >/dev/null 2>&1
    [ "$(ibus engine 2>/dev/null)" = "$1" ]
}

clipboard_text() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# --- Wine ----------------------------------------------------------------------------------------

# Wine's fixme notes and its hint about a missing 32-bit part are noise here; errors stay.
export WINEDEBUG=${WINEDEBUG:--all,err+all}
# Wine would mirror Start-menu shortcuts into the Linux desktop's menus; a test leaves no trace.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

session_start_wine() {
    local dpi=96
    if [ "${1:-}" = --dpi ]; then dpi=$2; fi
    session_start || return 1
    SESSION_WINE=true
    export WINEPREFIX=$SESSION_DIR/wineprefix
    if [ -n "${SESSION_WINE_TEMPLATE:-}" ]; then
        session_wine_template "$SESSION_WINE_TEMPLATE" || return 1
        cp -a "$SESSION_WINE_TEMPLATE/prefix" "$WINEPREFIX" || return 1
    else
        session_wine_boot "$WINEPREFIX" || return 1
    fi
    [ "$dpi" = 96 ] || session_wine_dpi "$dpi"
}

# Wine's own failure to start, before anything of the program ran: the new process could not lay
# out its address space ("wine: failed to map the shared user data: c0000018", any status), which
# Wine reports through its fatal_error, status 1. Rare, and nothing to do with the program under
# test. Recognised exactly: status 1, that line, and nothing else but Wine's note that it created
# a new prefix; any other output or status is a failure like any other.
SESSION_WINE_STARTUP_FAILURE='^wine: failed to map the shared user data: [0-9a-f]{8}$'
session_wine_startup_failed() { # <status> <log of standard output and error>
    [ "$1" = 1 ] || return 1
    grep -qE "$SESSION_WINE_STARTUP_FAILURE" "$2" || return 1
    ! grep -vE "$SESSION_WINE_STARTUP_FAILURE|^wine: created the configuration directory '.*'\$" \
        "$2" | grep -q .
}

# A program started in the background (session_launch) whose window never came: did a process of
# Wine's fail to start for it? The failure to map the shared user data is then in its log, also
# from a process Wine started on the program's behalf (the desktop's explorer, whose messages
# follow: "failed to start explorer", "no driver could be loaded").
session_wine_start_failed_in() { # <log>
    grep -qE 'wine: failed to map the shared user data: [0-9a-f]{8}$' "$1"
}

# Runs a Windows program under Wine in the foreground, prints its output and returns its status.
# When Wine itself failed to start (above), it says so and starts the program once more; every
# other failure is returned at once. With --ran FILE, the file's existence shows that the program
# ran (a report it writes), which is then never taken for Wine's failure.
session_wine_run() { # [--ran FILE] <program> [arguments]
    local ran='' log try status
    if [ "$1" = --ran ]; then ran=$2; shift 2; fi
    log=$(mktemp "${SESSION_DIR:-${TMPDIR:-/tmp}}/wine-run.XXXXXX") || return 1
    for try in 1 2; do
        status=0
        wine "$@" >"$log" 2>&1 || status=$?
        cat "$log"
        if [ "$try" = 1 ] && { [ -z "$ran" ] || [ ! -e "$ran" ]; } &&
            session_wine_startup_failed "$status" "$log"; then
            session_log "Wine itself failed to start (above), before the program ran;" \
                "starting it once more"
            continue
        fi
        break
    done
    rm -f "$log"
    return "$status"
}

# The first start of a prefix fills it. Wine's own failure to start (above) is met with one more
# try in a fresh prefix; any other failure fails.
session_wine_boot() { # <prefix>
    local try status
    for try in 1 2; do
        status=0
        WINEPREFIX=$1 timeout 120 wineboot -i >"$SESSION_DIR/wineboot.log" 2>&1 || status=$?
        if [ "$status" = 0 ]; then
            WINEPREFIX=$1 timeout 60 wineserver -w && return 0
            session_log "wineserver did not end within 60 s after wineboot"
            return 1
        fi
        session_log "wineboot failed (status $status, try $try):"
        cat "$SESSION_DIR/wineboot.log" >&2
        WINEPREFIX=$1 timeout 20 wineserver -k >/dev/null 2>&1
        rm -rf "$1"
        [ "$try" = 1 ] && session_wine_startup_failed "$status" "$SESSION_DIR/wineboot.log" ||
            return 1
        session_log "that was Wine failing to start; booting once more"
    done
    return 1
}

# A booted prefix kept in <folder>/prefix for copies, made once (by whichever test comes first;
# the others wait on the lock) and again when Wine's version changes. It is made beside and
# renamed into place, so no test ever copies a half-made one.
session_wine_template() { # <folder>
    local folder=$1 version
    version=$(wine --version 2>/dev/null) || return 1
    mkdir -p "$folder" || return 1
    (
        flock -w 300 9 || { session_log "no lock on $folder within 300 s"; exit 1; }
        [ "$(cat "$folder/prefix/.session-wine" 2>/dev/null)" = "$version" ] && exit 0
        rm -rf "$folder/prefix" "$folder/new"
        session_wine_boot "$folder/new" || exit 1
        echo "$version" >"$folder/new/.session-wine"
        mv "$folder/new" "$folder/prefix"
    ) 9>"$folder/lock"
}

# Waits up to the given seconds until every Wine process of the prefix has ended, as after a
# silent installer, whose own process ends before the work it started.
session_wine_idle() { timeout "$1" wineserver -w; }
# Ends every Wine process of the prefix, also those that a program of the session started (as an
# installer starts the program it installed), and waits until they are gone.
session_wine_kill() {
    timeout 20 wineserver -k >/dev/null 2>&1
    timeout 20 wineserver -w >/dev/null 2>&1
    return 0
}

session_wine_dpi() { # <dpi>
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1 && return 0
    session_log "could not set LogPixels to $1"
    return 1
}

# --- Windows -------------------------------------------------------------------------------------

# xdotool can wait for ever (search --sync, windowactivate --sync); nothing here may hang.
xdo() { timeout 10 xdotool "$@"; }

# Waits up to the given seconds for a visible window that xdotool search finds with the given
# options (--name, --pid, --classname ...); prints the first. Gives up early when the program that
# session_launch started has ended. Titles are regular expressions, which need a UTF-8 locale for
# Chinese.
wait_window() { # wait_window <seconds> <xdotool search options...>
    local tenths=$(($1 * 10)) id
    shift
    while ((tenths-- > 0)); do
        if id=$(session_first_window "$@"); then
            echo "$id"
            return 0
        fi
        if [ -n "$SESSION_PID" ] && ! session_alive "$SESSION_PID"; then
            session_log "the program ended before its window showed"
            return 1
        fi
        sleep 0.1
    done
    return 1
}
session_first_window() {
    local id
    id=$(LC_ALL=C.UTF-8 xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# "x y width height" of a window's client area on the screen. xwininfo, not xdotool: xdotool of
# this vintage adds the frame offset twice under a reparenting window manager.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { if (w == "") exit 1; print x, y, w, h }'
}
window_size() {
    local w h
    read -r _ _ w h <<<"$(window_geometry "$1")"
    echo "${w}x$h"
}
window_at() { # window_at <id> <x> <y>: the window's client area starts there
    local x y
    read -r x y _ _ <<<"$(window_geometry "$1")"
    [ "$x,$y" = "$2,$3" ]
}
# Moves a window and waits until its client area is there.
window_move() { # window_move <id> <x> <y>
    xdo windowmove "$1" "$2" "$3" >/dev/null || return 1
    poll 5 window_at "$@"
}
# A visible window of the given process with the given size ("WxH"), if any.
window_of_size() { # window_of_size <pid> <WxH>
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        if [ "$(window_size "$id")" = "$2" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
window_active() { [ "$(xdo getactivewindow 2>/dev/null)" = "$1" ]; }
# The window holds the X input focus. A Wine window leaves the focus to its program (WM_HINTS
# input False, WM_TAKE_FOCUS): Wine's own thread sets it once it has handled the window manager's
# WM_TAKE_FOCUS, which comes after the window was mapped and placed, so from then on Wine knows
# where the window is mapped and placed (see wine_input_ready in tests/e2e/scenario.sh for where
# it can still be wrong about the place).
window_focused() { [ "$(xdo getwindowfocus 2>/dev/null)" = "$1" ]; }
window_property() { xprop -id "$1" "$2" 2>/dev/null; }
window_override_redirect() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'
}

# --- Pointer and keys ----------------------------------------------------------------------------

pointer_to() { xdo mousemove --window "$1" "$2" "$3"; } # pointer_to <window> <x> <y>
pointer_park() { xdo mousemove 5 5; }                   # off every test window
click() { xdo click "${1:-1}"; }
double_click() { xdo click --repeat 2 --delay 80 "${1:-1}"; }
keys() { xdo key --clearmodifiers "$@"; }
# "x y" of the pointer on the screen.
pointer_xy() {
    xdo getmouselocation --shell | awk -F= '
        $1 == "X" { x = $2 }
        $1 == "Y" { y = $2 }
        END { print x, y }'
}

# --- Screenshots ---------------------------------------------------------------------------------

# shot_window [--frame] <id> <file.png>: --frame takes the window manager's frame in as well.
shot_window() {
    local frame=()
    if [ "$1" = --frame ]; then frame=(-frame); shift; fi
    import "${frame[@]}" -window "$1" -strip "$2" 2>/dev/null
}
shot_screen() { import -window root -strip "$1" 2>/dev/null; } # shot_screen <file.png>
# Pixel signature of a rectangle (x y width height) of a picture.
region_hash() { identify -format '%#' "$1[${4}x${5}+${2}+${3}]"; }
regions_hash() { # regions_hash <file.png> "<x y w h>"...
    local file=$1 rect hashes=()
    shift
    for rect in "$@"; do
        # shellcheck disable=SC2086 # the rectangle's four numbers
        hashes+=("$(region_hash "$file" $rect)")
    done
    echo "${hashes[*]}"
}
# A screenshot once the window is painted and has settled: two captures in a row agree on the
# given rectangles, or on the whole picture without any (a whole window may never settle: a text
# caret blinks in it), and the picture is more than one flat colour (a window not painted yet).
# Where it does not settle, the last capture stays in the file.
shot_settled() { # shot_settled [--frame] <id> <file.png> ["<x y w h>"...]
    local frame=() previous='' current tries=30
    if [ "$1" = --frame ]; then frame=(--frame); shift; fi
    local id=$1 file=$2
    shift 2
    while ((tries-- > 0)); do
        shot_window "${frame[@]}" "$id" "$file" || return 1
        if (($# > 0)); then
            current=$(regions_hash "$file" "$@")
        else
            current=$(identify -format '%#' "$file")
        fi
        [ "$current" = "$previous" ] && [ "$(identify -format '%k' "$file")" -gt 1 ] && return 0
        previous=$current
        sleep 0.1
    done
    return 1
}

# --- Forms ---------------------------------------------------------------------------------------

# Where the widgets of a Qt Designer form lie, read from the form itself: "x y width height" of a
# widget, from the form's top-left corner; the form's own name gives the window's size.
declare -A SESSION_FORMS=()
form_load() { # form_load <form.ui>; in the main shell, so that lookups need no reader again
    local name rect
    while read -r name rect; do
        SESSION_FORMS["$1:$name"]=$rect
    done < <("$SESSION_PYTHON" "$SESSION_LIB_DIR/form_geometry.py" "$1")
    SESSION_FORMS["$1:"]=loaded
}
form_rect() { # form_rect <form.ui> <object name>
    [ -n "${SESSION_FORMS[$1:]:-}" ] || form_load "$1"
    [ -n "${SESSION_FORMS[$1:$2]:-}" ] || { session_log "no widget $2 in $1"; return 1; }
    echo "${SESSION_FORMS[$1:$2]}"
}
# The middle of a widget, the point a person aims at.
form_point() { # form_point <form.ui> <object name>
    local rect x y w h
    rect=$(form_rect "$1" "$2") || return 1
    read -r x y w h <<<"$rect"
    echo "$((x + w / 2)) $((y + h / 2))"
}
