#!/usr/bin/env bash
# Runs a test program on Qt's xcb platform in a private X server (1920x1080, 96 DPI, openbox),
# for checks that need a screen of that size; the offscreen platform's is fixed at 800x600. With
# XVFB_SESSION_SECOND_SCREEN=<width>x<height> set, the server has a second screen of that size
# right of the first (tests/session/session.sh).
#
# Usage: in-x-session.sh <program> [arguments]
# Exit status: the program's, or 77 when a tool is missing (CTest: skipped).
set -u
# shellcheck source=../session/session.sh
. "$(dirname "$0")/../session/session.sh"
second=${XVFB_SESSION_SECOND_SCREEN:-}
if [ -n "$second" ]; then
    session_require Xvnc xrdb python3 openbox xdpyinfo xprop
    session_start --second-screen "$second" || exit 1
else
    session_require Xvfb openbox xdpyinfo xprop
    session_start || exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
