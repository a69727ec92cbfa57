#!/usr/bin/env bash
# The Windows packages that the test windows_packages_build made in the build tree, as a user
# meets them on a Windows in the given language. The ZIP holds the program at its top with its
# licence, credits and both readmes (the Chinese one with a byte-order mark and CRLF, for Notepad).
# Then, in a fresh Wine prefix in that locale, the installer as a user goes through it: the pages
# in the system's language with the program's name (window title, screenshots of the first and
# the last page), Enter on each page, and the finish page's "run" choice starts the installed
# program. The installation has the Start-menu shortcuts and the uninstall entry under the Chinese
# name; a silent uninstall leaves nothing.
#
# Usage: packages.sh <build dir> <version> <contact number> <locale> <screenshot dir>
#   locale: zh_CN.UTF-8 (Chinese pages) or en_US.UTF-8 (English pages)
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

# shellcheck source=packages-lib.sh
. "$(dirname "$0")/packages-lib.sh"
packages_arguments "<locale>" "<screenshot dir>" -- "$@"
locale=$4
shots=$5
case $locale in
zh_CN*)
    lang=zh
    setup_title="$PROGRAM_NAME 安装"
    uninstall_link="卸载 $PROGRAM_NAME"
    ;;
*)
    lang=en
    setup_title="$PROGRAM_NAME Setup"
    uninstall_link="Uninstall $PROGRAM_NAME"
    ;;
esac
report_begin "windows_packages_$lang"

zip=$BUILD/giftboard-$VERSION-win64.zip
installer=$BUILD/giftboard-$VERSION-win64.exe
for package in "$zip" "$installer"; do
    [ -f "$package" ] || fatal "no $package: the test windows_packages_build makes it" \
        "(ctest --preset windows -R windows_packages)"
done

packages_session "$locale" unzip xdotool xwininfo import convert identify
work=$SESSION_DIR
mkdir -p "$shots"
rm -f "$shots/installer-$lang-"*.png

# The ZIP: six files at its top, nothing else; the readmes as the oldest Notepad reads them, and
# the Chinese file name marked as UTF-8, without which Windows' own unpacker reads it in the ANSI
# code page.
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
check "ZIP holds the program at its top ($listing)" \
    test "$listing" = "LICENSE NOTICE README.txt THIRD-PARTY-NOTICES.txt giftboard.exe 使用说明.txt "
"$SESSION_PYTHON" - "$zip" "$VERSION" <<'PY' || fail "readmes in the ZIP"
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
# Both name Qt's licence, the notices and Qt's source package.
licence_words = ["LGPLv3", "THIRD-PARTY-NOTICES.txt", "qtbase-opensource-src_5.15.8",
                 f"giftboard-{version}.tar.gz"]
for note, words in (("README.txt", [f"Giftboard {version}", "使用说明.txt", "Ctrl+Z", "Escape"]),
                    ("使用说明.txt", [f"青禾陌陌主播计数器 {version} 使用说明", "giftboard.exe",
                                     "Ctrl+Z", "Ctrl+Y", "Esc", "不保存任何东西"])):
    words = words + licence_words
    data = archive.read(note)
    check(data.startswith(b"\xef\xbb\xbf"), f"{note} starts with a UTF-8 byte-order mark")
    lines = data.split(b"\n")
    check(len(lines) > 10 and lines[-1] == b"" and all(l.endswith(b"\r") for l in lines[:-1]),
          f"{note} ends every one of its {len(lines) - 1} lines with CRLF")
    text = data.decode("utf-8-sig")
    missing = [w for w in words if w not in text]
    check(not missing, f"{note} names {', '.join(words)}" + (f"; not {missing}" if missing else ""))
sys.exit(0 if ok else 1)
PY

if [ "$lang" = en ]; then
    # An English Windows draws Chinese in dialogs through the font links of its dialog font;
    # Wine's prefix has none, and the name would show as boxes in the screenshots.
    links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    timeout 60 wine reg add "$links" /v Tahoma /t REG_MULTI_SZ \
        /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1
fi

# The installer as a user goes through it: Enter takes the default button of each page (Next,
# I Agree, Next, Install, Finish). A key goes to the window that holds the X input focus, and
# Wine sets that for its window itself, some time after the window is shown and the window
# manager has made it active; a key sent before then is lost. So each Enter waits for the page to
# settle and for Wine's input focus on the window, and is followed by a wait for what it does.
session_launch installer "$installer"
setup=$SESSION_PID
if ! window=$(wait_window 60 --name "^$setup_title\$"); then
    titles=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')
    fatal "no installer window titled \"$setup_title\" (windows: $titles)"
fi
pass "the installer's window is titled \"$setup_title\""
read -r width height <<<"$(window_size "$window" | tr x ' ')"
# What tells the pages apart: the header with the page's title (or the wizard picture) and the
# buttons. The middle is left out: a text field there has the focus, and its caret blinks.
bands=("0 0 $width $((height * 15 / 100))" "0 $((height * 85 / 100)) $width $((height * 15 / 100))")
signature() { regions_hash "$1" "${bands[@]}"; }
# The welcome and the finish page have the program's picture on the left, on the scoreboard's
# purple-to-pink (NSIS's stock picture there is dark blue); the other pages are light there.
wizard_page() {
    shot_window "$window" "$work/now.png" || return 1
    local r g b
    read -r r g b <<<"$(convert "$work/now.png" \
        -format '%[fx:int(255*p{30,150}.r)] %[fx:int(255*p{30,150}.g)] %[fx:int(255*p{30,150}.b)]' \
        info:)"
    [ "$r" -gt 80 ] && [ "$g" -lt 80 ] && [ "$b" -gt 80 ]
}
inner_page() { ! wizard_page; }
page_changed() {
    shot_window "$window" "$work/now.png" && [ "$(signature "$work/now.png")" != "$before" ]
}
installed() { [ -n "$(shortcuts)" ]; }
finished() { installed && wizard_page; }
# A settled picture of the page in $work/page.png (its signature in $before), then Enter once
# Wine has given the window the input focus.
enter() {
    shot_settled "$window" "$work/page.png" "${bands[@]}" \
        || { session_log "the page does not settle"; return 1; }
    before=$(signature "$work/page.png")
    if ! poll 10 window_focused "$window"; then
        session_log "no input focus on the installer (focus $(xdo getwindowfocus))"
        return 1
    fi
    keys Return
}
# Enter, then the condition it makes true within the given seconds. A key without effect is not
# sent again: what the page showed and who held the focus go into the output instead.
enter_until() { # enter_until <seconds> <condition...>
    local seconds=$1
    shift
    enter || return 1
    poll "$seconds" "$@" && return 0
    shot_window "$window" "$shots/installer-$lang-no-effect.png"
    session_log "Enter had no effect within $seconds s; X input focus on" \
        "$(xdo getwindowfocus) (installer $window); the page: $shots/installer-$lang-no-effect.png"
    return 1
}

poll 20 wizard_page || fatal "no welcome page with the program's picture"
enter_until 20 inner_page || fatal "Enter does not leave the welcome page"
cp "$work/page.png" "$shots/installer-$lang-welcome.png"
pass "screenshot $shots/installer-$lang-welcome.png"
for page in licence folder; do
    enter_until 20 page_changed || fatal "Enter does not leave the $page page"
done
# Copying takes a while under load, and no key may reach the finish page before it is shown.
enter_until 120 installed || fatal "Enter on the Start-menu page does not install"
poll 60 finished || fatal "no finish page after installing"
enter_until 20 not session_alive "$setup" || fatal "Enter does not close the finish page"
cp "$work/page.png" "$shots/installer-$lang-finish.png"
pass "screenshot $shots/installer-$lang-finish.png"
session_wait_exit "$setup" 5 || fatal "the installer does not end"
program_shown() { wait_window 60 --name "^$APP_TITLE\$" >/dev/null; }
check "the finish page's run choice starts the installed program" program_shown
session_wine_kill

check "installed: giftboard.exe, LICENSE, NOTICE, the third-party notices and both readmes" \
    test -f "$INSTALL_DIR/giftboard.exe" -a -f "$INSTALL_DIR/LICENSE" -a -f "$INSTALL_DIR/NOTICE" \
    -a -f "$INSTALL_DIR/README.txt" -a -f "$INSTALL_DIR/使用说明.txt" \
    -a -f "$INSTALL_DIR/THIRD-PARTY-NOTICES.txt"
links=$(shortcuts | sed "s|.*/||" | LC_ALL=C sort | tr '\n' '|')
expected=$(printf '%s\n' "$PROGRAM_NAME.lnk" "使用说明.lnk" "第三方软件许可.lnk" \
    "$uninstall_link.lnk" | LC_ALL=C sort | tr '\n' '|')
check "installed: the Start-menu folder $PROGRAM_NAME holds $expected ($links)" \
    test "$links" = "$expected"
registry "$UNINSTALL_KEY\\Giftboard" >"$work/entry.txt" || fail "cannot read the uninstall entry"
grep '^"' "$work/entry.txt" | sed 's/^/    /'
for expected in "\"DisplayName\"=\"$PROGRAM_NAME\"" "\"DisplayVersion\"=\"$VERSION\"" \
    '"Publisher"="giftboard developers"' \
    '"DisplayIcon"="C:\\Program Files\\Giftboard\\giftboard.exe"' \
    '"InstallLocation"="C:\\Program Files\\Giftboard"'; do
    check "uninstall entry: $expected" grep -qxF "$expected" "$work/entry.txt"
done
no_placeholder() { ! grep -qiE 'example\.(org|com|net)|org\.example' "$1"; }
check "uninstall entry: no placeholder link or address" no_placeholder "$work/entry.txt"
size=$(sed -n 's/^"EstimatedSize"=dword://p' "$work/entry.txt")
check "uninstall entry: EstimatedSize $((16#${size:-0})) kB is the program's size or more" \
    test "$((16#${size:-0}))" -ge "$(($(stat -c %s "$INSTALL_DIR/giftboard.exe") / 1024))"
folder_name() {
    iconv -f UTF-16 -t UTF-8 "$INSTALL_DIR/desktop.ini" | tr -d '\r' \
        | grep -qx "LocalizedResourceName=$PROGRAM_NAME"
}
check "Explorer shows the folder as $PROGRAM_NAME (desktop.ini)" folder_name

uninstall_silently
expect_uninstalled
report_end "$locale; screenshots in $shots"
