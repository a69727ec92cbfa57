#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows packages as a user meets them, on a Windows in the given language. Builds the ZIP
# and the NSIS installer from the build tree into a temporary folder and checks that the ZIP holds
# the program at its top with its licence, credits and both readmes (the Chinese one with a
# byte-order mark and CRLF, for Notepad). Then, in a fresh Wine prefix in that locale, goes
# through the installer as a user would: the pages in the system's language with the program's
# name (window title, screenshots of the first and the last page), Enter on each page, and the
# finish page's "run" choice starts the installed program. The installation has the Start-menu
# shortcut and the uninstall entry under the Chinese name; a silent uninstall leaves nothing.
#
# Usage: packages.sh <build dir> <version> <contact number> <locale> <screenshot dir>
#   locale: zh_CN.UTF-8 (Chinese pages) or en_US.UTF-8 (English pages)
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 5 ]; then
    echo "usage: $0 <build dir> <version> <contact number> <locale> <screenshot dir>" >&2
    exit 2
fi
build=$1
version=$2
app_title="青禾陌陌主播计数器 BY 青禾流光 QQ$3"
locale=$4
shots=$5
name="青禾陌陌主播计数器"
case $locale in
zh_CN*)
    lang=zh
    setup_title="$name 安装"
    uninstall_link="卸载 $name"
    ;;
*)
    lang=en
    setup_title="$name Setup"
    uninstall_link="Uninstall $name"
    ;;
esac
cpack=${CPACK_COMMAND:-cpack}
# Wine takes the Windows language from the locale when it fills the prefix; cpack needs UTF-8 for
# the Chinese file name. The packages here are the unsigned ones.
export LANG=$locale LC_ALL=$locale
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE

. "$(dirname "$0")/wine-session.sh"
wine_session_require_tools "$cpack" makensis unzip xdotool import convert iconv python3 timeout
if ! locale -a | grep -qix "${locale%.UTF-8}.utf8"; then
    echo "SKIP: the locale $locale is missing (scripts/install-deps.sh --windows makes it)"
    exit 77
fi
wine_session_start || exit 1
work=$XVFB_SESSION_DIR
mkdir -p "$shots"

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
poll() {
    local seconds=$1
    shift
    xvfb_session_wait "$seconds" "$@"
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

# The ZIP: five files at its top, nothing else; the readmes as the oldest Notepad reads them, and
# the Chinese file name marked as UTF-8, without which Windows' own unpacker reads it in the ANSI
# code page.
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
check "ZIP holds the program at its top ($listing)" \
    test "$listing" = "LICENSE NOTICE README.txt giftboard.exe 使用说明.txt "
python3 - "$zip" "$version" <<'EOF' || fail "readmes in the ZIP"
import sys
import zipfile

archive, version = zipfile.ZipFile(sys.argv[1]), sys.argv[2]
ok = True
def check(good, what):
    global ok
    print(("PASS: " if good else "FAIL: ") + what)
    ok = ok and good

check(archive.getinfo("使用说明.txt").flag_bits & 0x800 != 0,
      "使用说明.txt is marked as a UTF-8 name")
for note, words in (("README.txt", [f"Giftboard {version}", "使用说明.txt", "Ctrl+Z", "Escape"]),
                    ("使用说明.txt", [f"青禾陌陌主播计数器 {version} 使用说明", "giftboard.exe",
                                     "Ctrl+Z", "Ctrl+Y", "Esc", "不保存任何东西"])):
    data = archive.read(note)
    check(data.startswith(b"\xef\xbb\xbf"), f"{note} starts with a UTF-8 byte-order mark")
    lines = data.split(b"\n")
    check(len(lines) > 10 and lines[-1] == b"" and all(l.endswith(b"\r") for l in lines[:-1]),
          f"{note} ends every one of its {len(lines) - 1} lines with CRLF")
    text = data.decode("utf-8-sig")
    missing = [w for w in words if w not in text]
    check(not missing, f"{note} names {', '.join(words)}" + (f"; not {missing}" if missing else ""))
sys.exit(0 if ok else 1)
EOF

drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Giftboard"
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
vendor_key='HKEY_LOCAL_MACHINE\Software\giftboard developers'
shortcuts() { find "$drive_c" -name "*.lnk" -path "*$name*" 2>/dev/null; }
# regedit writes UTF-16 whatever the locale; "reg query" would print the Chinese in the console's
# code page. Prints the key's lines as UTF-8, nothing when it does not exist.
registry() {
    rm -f "$work/export.reg"
    timeout 60 wine regedit /E "Z:$work/export.reg" "$1" >/dev/null 2>&1
    [ -f "$work/export.reg" ] && iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r'
}

if [ "$lang" = en ]; then
    # An English Windows draws Chinese in dialogs through the font links of its dialog font;
    # Wine's prefix has none, and the name would show as boxes in the screenshots.
    links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    timeout 60 wine reg add "$links" /v Tahoma /t REG_MULTI_SZ \
        /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1
fi

# The installer as a user goes through it: Enter takes the default button of each page (Next,
# I Agree, Next, Install, Finish), and each key is followed by a wait for what it does. Under load
# Wine now and then drops a key that arrives as it activates the window; such a key is sent once
# more, and the output says so (NOTE).
wine "$installer" >"$work/installer.log" 2>&1 &
setup=$!
xvfb_session_track_pid "$setup"
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$setup_title\$" 2>/dev/null \
    | head -n 1)
if [ -z "$window" ]; then
    titles=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')
    fatal "no installer window titled \"$setup_title\" (windows: $titles)"
fi
pass "the installer's window is titled \"$setup_title\""
window_image() { import -window "$window" -strip "$1" 2>/dev/null; }
window_hash() { import -window "$window" -strip rgb:- 2>/dev/null | md5sum; }
# The welcome and the finish page have the dark wizard picture on the left; the others do not.
wizard_page() {
    window_image "$work/page.png" || return 1
    local pixel
    pixel=$(convert "$work/page.png" \
        -format '%[fx:int(255*p{30,150}.b)] %[fx:int(255*p{30,150}.r)]' info:)
    [ "${pixel% *}" -gt 60 ] && [ "${pixel#* }" -lt 40 ]
}
inner_page() { ! wizard_page; }
# Settled: two pictures a moment apart are the same.
settled() {
    local first
    first=$(window_hash) && sleep 0.3 && [ "$(window_hash)" = "$first" ]
}
page_changed() { [ "$(window_hash)" != "$before" ]; }
installed() { [ -n "$(shortcuts)" ]; }
finished() { installed && wizard_page; }
installer_closed() { ! xvfb_session_alive "$setup"; }
press_enter() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
}
# Enter, then the condition it makes true within the given seconds.
enter_until() {
    local seconds=$1
    shift
    before=$(window_hash)
    press_enter
    poll "$seconds" "$@" && return 0
    echo "NOTE: the installer took no Enter within $seconds s; pressing it once more"
    press_enter
    poll "$seconds" "$@"
}

poll 20 wizard_page || fatal "no welcome page"
poll 10 settled
window_image "$shots/installer-$lang-welcome.png"
pass "screenshot $shots/installer-$lang-welcome.png"
enter_until 20 inner_page || fatal "Enter does not leave the welcome page"
for page in licence folder; do
    poll 10 settled
    enter_until 20 page_changed || fatal "Enter does not leave the $page page"
done
poll 10 settled
# Copying takes a while under load, and no key may reach the finish page before it is shown.
enter_until 120 installed || fatal "Enter on the Start-menu page does not install"
poll 60 finished || fatal "no finish page after installing"
poll 10 settled
window_image "$shots/installer-$lang-finish.png"
pass "screenshot $shots/installer-$lang-finish.png"
enter_until 20 installer_closed || fatal "Enter does not close the finish page"
app_window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$app_title\$" 2>/dev/null \
    | head -n 1)
check "the finish page's run choice starts the installed program" test -n "$app_window"
timeout 20 wineserver -k
xvfb_session_untrack_pid "$setup"
wait "$setup" 2>/dev/null

check "installed: giftboard.exe, LICENSE, NOTICE and both readmes in Program Files" \
    test -f "$install_dir/giftboard.exe" -a -f "$install_dir/LICENSE" -a -f "$install_dir/NOTICE" \
    -a -f "$install_dir/README.txt" -a -f "$install_dir/使用说明.txt"
links=$(shortcuts | sed "s|.*/||" | LC_ALL=C sort | tr '\n' '|')
expected=$(printf '%s\n' "$name.lnk" "使用说明.lnk" "$uninstall_link.lnk" | LC_ALL=C sort | tr '\n' '|')
check "installed: the Start-menu folder $name holds $expected ($links)" test "$links" = "$expected"
registry "$uninstall_key\\Giftboard" >"$work/entry.txt"
grep '^"' "$work/entry.txt" | sed 's/^/    /'
for expected in "\"DisplayName\"=\"$name\"" "\"DisplayVersion\"=\"$version\"" \
    '"Publisher"="giftboard developers"' \
    '"DisplayIcon"="C:\\Program Files\\Giftboard\\giftboard.exe"' \
    '"InstallLocation"="C:\\Program Files\\Giftboard"'; do
    check "uninstall entry: $expected" grep -qxF "$expected" "$work/entry.txt"
done
size=$(sed -n 's/^"EstimatedSize"=dword://p' "$work/entry.txt")
check "uninstall entry: EstimatedSize $((16#${size:-0})) kB is the program's size or more" \
    test "$((16#${size:-0}))" -ge "$(($(stat -c %s "$install_dir/giftboard.exe") / 1024))"
folder_name() {
    iconv -f UTF-16 -t UTF-8 "$install_dir/desktop.ini" | tr -d '\r' \
        | grep -qx "LocalizedResourceName=$name"
}
check "Explorer shows the folder as $name (desktop.ini)" folder_name

# The uninstaller copies itself away and runs from there; wineserver -w waits for it.
timeout 120 wine "$install_dir/Uninstall.exe" /S
timeout 60 wineserver -w
check "uninstalled: no program folder" test ! -e "$install_dir"
check "uninstalled: no Start-menu folder or shortcut" \
    test -z "$(shortcuts)" -a -z "$(find "$drive_c" -type d -name "$name")"
check "uninstalled: no uninstall entry" test -z "$(registry "$uninstall_key\\Giftboard")"
check "uninstalled: no registry key of ours" test -z "$(registry "$vendor_key")"

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed; screenshots in $shots"
    exit 1
fi
echo "all package checks passed ($locale); screenshots in $shots"
