#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows packages as a user meets them. Builds the ZIP and the NSIS installer from the build
# tree into a temporary folder, checks that the ZIP holds the program at its top with its
# licence, credits and notes, then, in a fresh Wine prefix: a silent install gives the program,
# its Start-menu shortcut and its uninstall entry; the installed program starts and shows its
# window; a silent uninstall leaves none of them.
#
# Usage: packages.sh <build dir> <version> <contact number>
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 <build dir> <version> <contact number>" >&2
    exit 2
fi
build=$1
version=$2
title="青禾陌陌主播计数器 BY 青禾流光 QQ$3"
cpack=${CPACK_COMMAND:-cpack}

. "$(dirname "$0")/wine-session.sh"
wine_session_require_tools "$cpack" makensis unzip xdotool timeout
wine_session_start || exit 1
work=$XVFB_SESSION_DIR

failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
fatal() {
    echo "FAIL: $*"
    exit 1
}
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

for generator in ZIP NSIS; do
    if ! "$cpack" --config "$build/CPackConfig.cmake" -G "$generator" -B "$work/out" \
        >"$work/cpack-$generator.log" 2>&1; then
        cat "$work/cpack-$generator.log"
        fatal "cpack -G $generator"
    fi
done
zip=$work/out/giftboard-$version-win64.zip
installer=$work/out/giftboard-$version-win64.exe
[ -f "$zip" ] || fatal "no $(basename "$zip"); made: $(ls "$work/out")"
[ -f "$installer" ] || fatal "no $(basename "$installer"); made: $(ls "$work/out")"

# The ZIP: four files at its top, nothing else.
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
check "ZIP holds the program at its top ($listing)" \
    test "$listing" = "LICENSE NOTICE README.txt giftboard.exe "
check "README.txt names the version" \
    sh -c "unzip -p '$zip' README.txt | grep -q 'Giftboard $version'"

# Installed state, as Windows paths and Unix paths into the prefix.
drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Giftboard"
exe_win='C:\Program Files\Giftboard\giftboard.exe'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
shortcuts() { find "$drive_c" -iname 'Giftboard.lnk' 2>/dev/null; }
uninstall_entry() { timeout 60 wine reg query "$uninstall_key" /s 2>/dev/null | grep -i 'giftboard'; }

timeout 120 wine "$installer" /S
timeout 60 wineserver -w
check "installed: giftboard.exe in Program Files" test -f "$install_dir/giftboard.exe"
check "installed: LICENSE, NOTICE, README.txt beside it" \
    test -f "$install_dir/LICENSE" -a -f "$install_dir/NOTICE" -a -f "$install_dir/README.txt"
check "installed: Start-menu shortcut ($(shortcuts | sed "s|$drive_c/||"))" \
    test -n "$(shortcuts)"
check "installed: uninstall entry" test -n "$(uninstall_entry)"
uninstall_entry | sed 's/^/    /'

# The installed program starts: its window appears, with its title.
wine "$exe_win" >"$work/giftboard.log" 2>&1 &
app=$!
xvfb_session_track_pid "$app"
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
check "the installed program shows its window" test -n "$window"
xvfb_session_kill "$app"
xvfb_session_untrack_pid "$app"
timeout 20 wineserver -k

# The uninstaller copies itself away and runs from there; wineserver -w waits for it.
timeout 120 wine "$install_dir/Uninstall.exe" /S
timeout 60 wineserver -w
check "uninstalled: no program folder" test ! -e "$install_dir"
check "uninstalled: no shortcut" test -z "$(shortcuts)"
check "uninstalled: no uninstall entry" test -z "$(uninstall_entry)"

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all package checks passed"
