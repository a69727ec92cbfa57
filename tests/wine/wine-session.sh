# shellcheck shell=bash
# Sourced helper: a fresh Wine prefix on a private X server (scripts/xvfb-session.sh), torn down
# with it. Every Windows test makes its own, so none depends on what another left behind.
#
#   . tests/wine/wine-session.sh
#   wine_session_start [dpi] || exit 1   # exports DISPLAY and WINEPREFIX
#
# dpi (default 96) becomes the prefix's LogPixels, the Windows display scale: 120 is 125 %, 144
# is 150 %, 192 is 200 %. The X server keeps 96 DPI; Windows programs read the scale from Wine.

# shellcheck source=../../scripts/xvfb-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-session.sh"

# Wine's fixme notes and its hint about a missing 32-bit part are noise here; errors stay.
export WINEDEBUG=${WINEDEBUG:--all,err+all}
# Wine would mirror Start-menu shortcuts into the Linux desktop's menus; a test leaves no trace.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
WINE_SESSION_PREFIX=

wine_session_log() { printf 'wine-session: %s\n' "$*" >&2; }

# For tests: skip (CTest: 77) where Wine or the X tools are missing.
wine_session_require_tools() {
    xvfb_session_require_tools wine wineboot wineserver Xvfb openbox xdpyinfo xprop "$@"
}

wine_session_stop() {
    if [ -n "$WINE_SESSION_PREFIX" ]; then
        WINEPREFIX=$WINE_SESSION_PREFIX timeout 20 wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$WINE_SESSION_PREFIX timeout 20 wineserver -w >/dev/null 2>&1 || true
    fi
    WINE_SESSION_PREFIX=
    xvfb_session_stop
}

wine_session_start() {
    local dpi=${1:-96}
    xvfb_session_start || return 1
    trap 'wine_session_stop' EXIT
    WINE_SESSION_PREFIX=$XVFB_SESSION_DIR/wineprefix
    export WINEPREFIX=$WINE_SESSION_PREFIX
    # The first start of a prefix fills it; bounded, like every wait here. Wine now and then fails
    # to lay out its address space at start ("failed to map the shared user data"), which says
    # nothing about the program under test: a second try starts afresh.
    local try
    for try in 1 2; do
        timeout 120 wineboot -i >"$XVFB_SESSION_DIR/wineboot.log" 2>&1 && break
        wine_session_log "wineboot failed (try $try):"
        cat "$XVFB_SESSION_DIR/wineboot.log" >&2
        [ "$try" = 2 ] && return 1
        timeout 20 wineserver -k >/dev/null 2>&1
        rm -rf "$WINE_SESSION_PREFIX"
    done
    if [ "$dpi" != 96 ]; then
        timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d "$dpi" /f >/dev/null 2>&1 || {
            wine_session_log "could not set LogPixels to $dpi"
            return 1
        }
    fi
    return 0
}
