#!/usr/bin/env bash
# Runs a test program on Qt's xcb platform in a private X server (1920x1080, 96 DPI, openbox),
# for checks that need a screen of that size; the offscreen platform's is fixed at 800x600.
#
# Usage: in-x-session.sh <program> [arguments]
# Exit status: the program's, or 77 when a tool is missing (CTest: skipped).
set -u
# shellcheck source=../../scripts/xvfb-session.sh
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
xvfb_session_require_tools Xvfb openbox xdpyinfo xprop
xvfb_session_start || exit 1
QT_QPA_PLATFORM=xcb "$@"
