#!/usr/bin/env bash
# The Windows build in one command: builds (or reuses) the static Qt for Windows, cross-builds
# giftboard.exe and its tests with MinGW-w64, packs the ZIP and the NSIS installer (signed when
# GIFTBOARD_SIGN_PFX names a certificate, see README.md), and runs the tests under Wine: the unit
# tests as Windows programs, the real program end to end and at 125 % to 200 %, the packages in
# Chinese and in English, signing and upgrades, and a check of the executable itself.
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
cmake --preset windows
cmake --build --preset windows
(cd build-windows && cpack -G "ZIP;NSIS")
ls -l build-windows/giftboard-*-win64.{zip,exe}
packed=$(date +%s)

if $test; then
    echo "== Tests under Wine"
    ctest --preset windows
fi
echo "== Windows part: Qt $((qt_done - started)) s, build and packages $((packed - qt_done)) s," \
    "tests $(($(date +%s) - packed)) s"
