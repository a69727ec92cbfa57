#!/usr/bin/env bash
# The Windows build in one command: builds (or reuses) the static Qt for Windows, cross-builds
# giftboard.exe and its tests with MinGW-w64, packs the ZIP and the NSIS installer (signed when
# GIFTBOARD_SIGN_PFX names a certificate, see docs/windows.md), and runs the tests under Wine: the
# unit tests as Windows programs, the real program end to end and at 125 % to 200 %, the packages
# in Chinese and in English, signing and upgrades, and a check of the executable itself.
#
#   scripts/windows.sh            everything
#   scripts/windows.sh --no-test  stop after packing; both packages stay in build-windows/
set -euo pipefail
cd "$(dirname "$0")/.."

test=true
case "${1:-}" in
"") ;;
--no-test) test=false ;;
*)
    echo "usage: $0 [--no-test]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh --windows
# The Chinese readme's file name: cpack and makensis read it in a UTF-8 locale only.
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LC_ALL=C.UTF-8
started=$(date +%s)
GIFTBOARD_QT_WIN=$(scripts/windows-qt.sh | tail -n 1)
export GIFTBOARD_QT_WIN
qt_done=$(date +%s)

echo "== Cross build for Windows (Qt in $GIFTBOARD_QT_WIN)"
if $test; then
    # The packages are built once, by the tests that check them, where cpack puts them.
    cmake --workflow --preset windows
else
    cmake --workflow --preset windows-packages
fi
ls -l build-windows/giftboard-*-win64.{zip,exe}
echo "== Windows part: Qt $((qt_done - started)) s, build, packages and tests" \
    "$(($(date +%s) - qt_done)) s"
