# shellcheck shell=bash
# Sourced helper: a private X server (Xvfb) with the openbox window manager, torn down on exit.
#
#   . scripts/xvfb-session.sh
#   xvfb_session_start || exit 1    # exports DISPLAY; says what failed on stderr
#   some_program & xvfb_session_track_pid $!
#
# It sets the EXIT trap that ends the tracked processes, openbox and the server (INT and TERM exit
# through it); a caller with cleanup of its own calls xvfb_session_stop from its own trap.
#
# XVFB_SESSION_SCREEN overrides the screen (default 1920x1080x24), XVFB_SESSION_DPI its resolution
# (default 96, a desktop at 100 %; Xvfb's own default of 100 would make Qt scale by 1.04). Every
# wait is bounded, so a broken server or window manager fails the caller instead of hanging it.
#
# XVFB_SESSION_SECOND_SCREEN=<width>x<height> adds a second screen of that size right of the first
# (Qt names them VNC-0 and VNC-1). Xvfb has a single RandR output, which Qt reads as a single
# screen, so such a session runs TigerVNC's Xvnc instead, on no network port, and splits its
# framebuffer into two outputs (scripts/screen-layout.py). QT_SCREEN_SCALE_FACTORS then gives the
# screens scales of their own, for example "VNC-0=1;VNC-1=1.5".

XVFB_SESSION_SCREEN=${XVFB_SESSION_SCREEN:-1920x1080x24}
XVFB_SESSION_DPI=${XVFB_SESSION_DPI:-96}
XVFB_SESSION_SECOND_SCREEN=${XVFB_SESSION_SECOND_SCREEN:-}
XVFB_SESSION_DIR=
XVFB_SESSION_XVFB_PID=
XVFB_SESSION_WM_PID=
XVFB_SESSION_PIDS=()

xvfb_session_log() { printf 'xvfb-session: %s\n' "$*" >&2; }

# Polls a command every 0.1 s until it succeeds; gives up after the given seconds.
xvfb_session_wait() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Processes started in the session are ended before the window manager and the server.
xvfb_session_track_pid() { XVFB_SESSION_PIDS+=("$1"); }
# For a process that has been waited for: its number may belong to another process by now.
xvfb_session_untrack_pid() {
    local pid kept=()
    for pid in "${XVFB_SESSION_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    XVFB_SESSION_PIDS=("${kept[@]}")
}

# A child that has ended but not been waited for is a zombie; it counts as gone.
xvfb_session_alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# Safe under "set -e" in the caller: nothing here may fail.
xvfb_session_kill() {
    local pid=$1 tries=10
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    # Give it a second to go, then insist.
    while ((tries-- > 0)) && xvfb_session_alive "$pid"; do sleep 0.1; done
    if xvfb_session_alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    wait "$pid" 2>/dev/null || true
}

xvfb_session_stop() {
    local pid
    for pid in "${XVFB_SESSION_PIDS[@]}"; do xvfb_session_kill "$pid"; done
    XVFB_SESSION_PIDS=()
    xvfb_session_kill "$XVFB_SESSION_WM_PID"
    xvfb_session_kill "$XVFB_SESSION_XVFB_PID"
    XVFB_SESSION_WM_PID=
    XVFB_SESSION_XVFB_PID=
    if [ -n "$XVFB_SESSION_DIR" ]; then rm -rf "$XVFB_SESSION_DIR"; fi
    XVFB_SESSION_DIR=
    return 0
}

xvfb_session_wm_running() {
    # openbox announces itself on the root window once it manages the screen.
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# For tests: ends the caller with 77, which CTest reports as skipped, when a tool is missing.
xvfb_session_require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/install-deps.sh --test installs it)"
            exit 77
        fi
    done
}

xvfb_session_start() {
    local tool server=Xvfb
    [ -z "$XVFB_SESSION_SECOND_SCREEN" ] || server=Xvnc
    for tool in "$server" openbox xdpyinfo xprop; do
        command -v "$tool" >/dev/null || { xvfb_session_log "missing tool: $tool"; return 1; }
    done
    XVFB_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-session.XXXXXX") || return 1
    trap 'xvfb_session_stop' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    # -displayfd lets the server pick a free display number and report it once it accepts clients.
    # -noreset: by default the server resets when its last client leaves, and a client that
    # connects during the reset (openbox right after the readiness check) is turned away.
    local first=${XVFB_SESSION_SCREEN%x*}
    if [ "$server" = Xvfb ]; then
        Xvfb -displayfd 3 -screen 0 "$XVFB_SESSION_SCREEN" -dpi "$XVFB_SESSION_DPI" \
            -nolisten tcp -noreset 3>"$XVFB_SESSION_DIR/display" >"$XVFB_SESSION_DIR/xvfb.log" 2>&1 &
    else
        # The RFB protocol only on a Unix socket of the session's own, for screen-layout.py.
        Xvnc -displayfd 3 -geometry "$first" -depth "${XVFB_SESSION_SCREEN##*x}" \
            -dpi "$XVFB_SESSION_DPI" -nolisten tcp -noreset -SecurityTypes None -rfbport -1 \
            -rfbunixpath "$XVFB_SESSION_DIR/rfb" -rfbunixmode 0600 -AcceptSetDesktopSize=1 \
            3>"$XVFB_SESSION_DIR/display" >"$XVFB_SESSION_DIR/xvfb.log" 2>&1 &
    fi
    XVFB_SESSION_XVFB_PID=$!
    if ! xvfb_session_wait 15 grep -q '^[0-9]' "$XVFB_SESSION_DIR/display"; then
        xvfb_session_log "$server did not start:"
        cat "$XVFB_SESSION_DIR/xvfb.log" >&2
        return 1
    fi
    DISPLAY=:$(head -n 1 "$XVFB_SESSION_DIR/display")
    export DISPLAY
    if ! xvfb_session_wait 10 xdpyinfo; then
        xvfb_session_log "display $DISPLAY does not answer"
        return 1
    fi
    if [ "$server" = Xvnc ]; then
        local width=${first%x*} layout
        layout=$(dirname "${BASH_SOURCE[0]}")/screen-layout.py
        if ! python3 "$layout" "$XVFB_SESSION_DIR/rfb" "$first+0+0" \
            "$XVFB_SESSION_SECOND_SCREEN+$width+0" >"$XVFB_SESSION_DIR/layout.log" 2>&1; then
            xvfb_session_log "the second screen could not be made:"
            cat "$XVFB_SESSION_DIR/layout.log" >&2
            return 1
        fi
        # Qt reads the logical DPI from Xft.dpi before the screen's size; Xvnc's outputs have none.
        echo "Xft.dpi: $XVFB_SESSION_DPI" | xrdb -merge
    fi

    # Qt wants a private runtime directory; root has none in a bare container.
    export XDG_RUNTIME_DIR=$XVFB_SESSION_DIR/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    openbox --sm-disable >"$XVFB_SESSION_DIR/openbox.log" 2>&1 &
    XVFB_SESSION_WM_PID=$!
    if ! xvfb_session_wait 15 xvfb_session_wm_running; then
        xvfb_session_log "openbox did not start:"
        cat "$XVFB_SESSION_DIR/openbox.log" >&2
        return 1
    fi
    return 0
}
