# shellcheck shell=bash source-path=SCRIPTDIR
# The Wine session of tests/session/session.sh under the names that packages.sh uses until it
# moves to the library: a fresh Wine prefix on a private X server, torn down with it.
#
#   . tests/wine/wine-session.sh
#   wine_session_start [dpi] || exit 1   # exports DISPLAY and WINEPREFIX; $XVFB_SESSION_DIR

# shellcheck source=../session/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../session/session.sh"

wine_session_require_tools() {
    session_require wine wineboot wineserver Xvfb openbox xdpyinfo xprop "$@"
}
wine_session_start() {
    session_start_wine --dpi "${1:-96}" || return 1
    # shellcheck disable=SC2034 # packages.sh's
    XVFB_SESSION_DIR=$SESSION_DIR
}
wine_session_stop() { session_stop; }
xvfb_session_track_pid() { session_track "$@"; }
xvfb_session_untrack_pid() { session_untrack "$@"; }
xvfb_session_kill() { session_kill "$@"; }
