#!/usr/bin/env bash
# CTest runs each cross-built Windows test program through this: under Wine, in a fresh Wine
# prefix on a private X server of its own, both gone when it ends. Exits with the program's status.
set -u
. "$(dirname "$0")/wine-session.sh"
wine_session_require_tools
wine_session_start || exit 1
wine "$@"
status=$?
exit "$status"
