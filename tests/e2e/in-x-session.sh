#!/usr/bin/env bash
# Runs a test program on Qt's xcb platform in a private X server (1920x1080, 96 DPI, openbox),
# for checks that need a screen of that size; the offscreen platform's is fixed at 800x600. With
# XVFB_SESSION_SECOND_SCREEN set, the server has a second screen (scripts/xvfb-session.sh).
#
# Usage: in-x-session.sh <program> [arguments]
# Exit status: the program's, or 77 when a tool is missing (CTest: skipped).
set -u
# shellcheck source=../../scripts/xvfb-session.sh
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
if [ -n "${XVFB_SESSION_SECOND_SCREEN:-}" ]; then
    xvfb_session_require_tools Xvnc xrdb python3 openbox xdpyinfo xprop
else
    xvfb_session_require_tools Xvfb openbox xdpyinfo xprop
fi
xvfb_session_start || exit 1
QT_QPA_PLATFORM=xcb "$@"
