#!/usr/bin/env bash
# CTest runs each cross-built Windows test program through this: under Wine, in a fresh Wine
# prefix on a private X server of its own, both gone when it ends. Exits with the program's status.
#
# A Qt Test program under Wine has no console, so "-o -,txt" (the report on standard output) would
# send the report to the debugger: it is written to a file instead and printed from there. Should
# Wine itself fail to start, before the program ran, it is started once more, and said
# (session_wine_run); every other failure is the test's. WINE_KEYBOARD_LAYOUTS names keyboard
# layouts (their hexadecimal ids, "00000401") that the prefix has besides its own.
set -u
# shellcheck source=../session/session.sh
. "$(dirname "$0")/../session/session.sh"
session_require wine wineboot wineserver Xvfb openbox xdpyinfo xprop
session_start_wine || exit 1
for layout in ${WINE_KEYBOARD_LAYOUTS:-}; do
    [[ $layout =~ ^[0-9A-Fa-f]{8}$ ]] || { echo "not a keyboard layout id: $layout" >&2; exit 2; }
    wine reg add "HKLM\\System\\CurrentControlSet\\Control\\Keyboard Layouts\\$layout" /f \
        >/dev/null 2>&1 || { echo "could not register the keyboard layout $layout" >&2; exit 1; }
done

report=
args=()
for arg in "$@"; do
    if [ "$arg" = "-,txt" ]; then
        report=$SESSION_DIR/report.txt
        arg="Z:$report,txt"
    fi
    args+=("$arg")
done
status=0
session_wine_run ${report:+--ran "$report"} "${args[@]}" || status=$?
[ -z "$report" ] || cat "$report" 2>/dev/null
exit "$status"
