#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Signing, and an upgrade in place, on a Chinese Windows. Without a certificate the packages are
# unsigned. With a throwaway self-signed certificate made here, its password in a private file
# (one that others may read, or one in the build tree, is refused), cpack signs giftboard.exe in
# the ZIP, the installer and the uninstaller it writes, and `osslsigncode verify` accepts them;
# the password shows up in no file of the build or the packaging. Then, in a fresh Wine prefix:
# the signed installer installs; the next version, packed from the same build with another
# version number, replaces it, leaving one program, one shortcut and one uninstall entry; while
# the program runs, installing and uninstalling stop with exit code 2 and change nothing; a
# silent uninstall leaves nothing.
#
# Usage: signed-upgrade.sh <build dir> <version> <contact number>
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 <build dir> <version> <contact number>" >&2
    exit 2
fi
build=$1
version=$2
app_title="青禾陌陌主播计数器 BY 青禾流光 QQ$3"
IFS=. read -r major minor patch <<<"$version"
next="$major.$minor.$((patch + 1))"
name="青禾陌陌主播计数器"
cpack=${CPACK_COMMAND:-cpack}
locale=zh_CN.UTF-8
export LANG=$locale LC_ALL=$locale
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE GIFTBOARD_SIGN_TIMESTAMP_URL

. "$(dirname "$0")/wine-session.sh"
wine_session_require_tools "$cpack" makensis osslsigncode openssl unzip xdotool iconv timeout
if ! locale -a | grep -qix "${locale%.UTF-8}.utf8"; then
    echo "SKIP: the locale $locale is missing (scripts/install-deps.sh --windows makes it)"
    exit 77
fi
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
pack() {
    local out=$1 log
    log=$work/cpack-$(basename "$1").log
    shift
    "$cpack" --config "$build/CPackConfig.cmake" -B "$out" "$@" >"$log" 2>&1 || {
        cat "$log"
        fatal "cpack $*"
    }
}
verified() { osslsigncode verify -CAfile "$cert/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
unsigned() { ! osslsigncode extract-signature -in "$1" -out "$work/signature" >/dev/null 2>&1; }

# Without a certificate nothing is signed.
pack "$work/plain" -G ZIP
unzip -q -o "$work/plain/giftboard-$version-win64.zip" giftboard.exe -d "$work/plain"
check "without a certificate giftboard.exe is not signed" unsigned "$work/plain/giftboard.exe"

# A throwaway code-signing certificate; its password only ever in a file readable by us alone.
cert=$work/cert
(
    umask 077
    mkdir "$cert"
    head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$cert/password"
    openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=giftboard test signing" \
        -addext extendedKeyUsage=codeSigning -keyout "$cert/key.pem" -out "$cert/cert.pem" \
        >"$work/openssl.log" 2>&1 \
        && openssl pkcs12 -export -inkey "$cert/key.pem" -in "$cert/cert.pem" \
            -out "$cert/cert.pfx" -passout "file:$cert/password" >>"$work/openssl.log" 2>&1
) || {
    cat "$work/openssl.log"
    fatal "no test certificate"
}
password=$(cat "$cert/password")

export GIFTBOARD_SIGN_PFX=$cert/cert.pfx
# The password file must be private: readable by its owner only, outside the build tree.
refused() {
    GIFTBOARD_SIGN_PASSWORD_FILE=$1 "$cpack" --config "$build/CPackConfig.cmake" -G ZIP \
        -B "$work/refused" >"$work/refused.log" 2>&1 && return 1
    [ ! -e "$work/refused/giftboard-$version-win64.zip" ]
}
install -m 644 "$cert/password" "$work/password-644"
check "signing refuses a password file others may read" refused "$work/password-644"
in_tree=$build/password-in-the-build-tree
install -m 600 "$cert/password" "$in_tree"
check "signing refuses a password file in the build tree" refused "$in_tree"
rm -f "$work/password-644" "$in_tree"

export GIFTBOARD_SIGN_PASSWORD_FILE=$cert/password
pack "$work/out" -G "ZIP;NSIS"
# The next version from the same build: every value CPack derived from the version changes with
# it (file name, and any registry key or folder named after it), as in a build of that version.
mkdir -p "$work/next"
sed "s/\b${version//./\\.}\b/$next/g" "$build/CPackConfig.cmake" >"$work/next/CPackConfig.cmake"
grep -q "CPACK_PACKAGE_VERSION \"$next\"" "$work/next/CPackConfig.cmake" || fatal "no version $next"
pack "$work/next" -G NSIS --config "$work/next/CPackConfig.cmake"
installer=$work/out/giftboard-$version-win64.exe
next_installer=$work/next/giftboard-$next-win64.exe
if [ ! -f "$installer" ] || [ ! -f "$next_installer" ]; then
    fatal "no installers; made: $(ls "$work/out" "$work/next")"
fi
unzip -q -o "$work/out/giftboard-$version-win64.zip" giftboard.exe -d "$work/out/zip"
for file in "$work/out/zip/giftboard.exe" "$installer" "$next_installer"; do
    check "osslsigncode verify accepts $(basename "$file")" verified "$file"
done
check "the installer's checksum file is that of the signed installer" \
    sh -c "cd '$work/out' && sha256sum -c --quiet giftboard-$version-win64.exe.sha256"
leaks=$(grep -rlF -- "$password" "$build" "$work"/*.log "$work/plain" "$work/out" "$work/next")
check "the password is in no file of the build or the packaging${leaks:+: $leaks}" test -z "$leaks"

drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Giftboard"
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
shortcuts() { find "$drive_c" -name "*.lnk" -path "*$name*" 2>/dev/null; }
# regedit writes UTF-16 whatever the locale; prints the key as UTF-8, nothing when it is missing.
registry() {
    rm -f "$work/export.reg"
    timeout 60 wine regedit /E "Z:$work/export.reg" "$1" >/dev/null 2>&1
    [ -f "$work/export.reg" ] && iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r'
}
installed_version() {
    registry "$uninstall_key\\Giftboard" | sed -n 's/^"DisplayVersion"="\(.*\)"$/\1/p'
}
# Every uninstall entry of ours, whatever its key: "key: DisplayName".
entries() {
    registry "$uninstall_key" | awk -v name="$name" '/^\[/ { key = $0 }
        $0 == "\"DisplayName\"=\"" name "\"" || tolower(key) ~ /giftboard/ { print key }' | sort -u
}
install_silently() {
    timeout 120 wine "$1" /S
    local status=$?
    timeout 60 wineserver -w
    return $status
}

check "the signed installer installs version $version" install_silently "$installer"
check "installed: version $version" test "$(installed_version)" = "$version"
for file in giftboard.exe Uninstall.exe; do
    check "osslsigncode verify accepts the installed $file" verified "$install_dir/$file"
done

check "version $next installs over it" install_silently "$next_installer"
check "installed: version $next" test "$(installed_version)" = "$next"
check "one uninstall entry ($(entries | tr '\n' ' '))" test "$(entries | wc -l)" = 1
one_of_each() {
    [ "$(shortcuts | grep -c "/$name.lnk\$")" = 1 ] \
        && [ "$(shortcuts | grep -c "/卸载 $name.lnk\$")" = 1 ]
}
check "one program shortcut, one uninstall shortcut ($(shortcuts | sed 's|.*/||' | tr '\n' ' '))" \
    one_of_each
check "one program: giftboard.exe only in Program Files\\Giftboard" \
    test "$(find "$drive_c" -name giftboard.exe | wc -l)" = 1 -a -f "$install_dir/giftboard.exe"

# While the program runs. The uninstaller's "_?=" runs it in place, so that its exit code is
# seen; a batch file, because "_?=" takes the rest of the command line without quotes.
wine "C:\\Program Files\\Giftboard\\giftboard.exe" >"$work/giftboard.log" 2>&1 &
app=$!
xvfb_session_track_pid "$app"
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$app_title\$" 2>/dev/null \
    | head -n 1)
[ -n "$window" ] || fatal "the installed program shows no window"
before=$(md5sum <"$install_dir/giftboard.exe")
timeout 120 wine "$installer" /S
status=$?
check "installing while the program runs stops with exit code 2 (got $status)" test "$status" = 2
check "... and leaves version $next and its giftboard.exe as they were" \
    test "$(installed_version)" = "$next" -a "$(md5sum <"$install_dir/giftboard.exe")" = "$before"
printf '@"%s" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' \
    'C:\Program Files\Giftboard\Uninstall.exe' 'C:\Program Files\Giftboard' \
    >"$drive_c/uninstall-in-place.bat"
timeout 120 wine cmd /c 'C:\uninstall-in-place.bat'
status=$?
check "uninstalling while the program runs stops with exit code 2 (got $status)" test "$status" = 2
check "... and leaves the program, its shortcuts and its entry" \
    test -f "$install_dir/giftboard.exe" -a "$(shortcuts | wc -l)" = 3 -a "$(entries | wc -l)" = 1
rm -f "$drive_c/uninstall-in-place.bat"
xvfb_session_kill "$app"
xvfb_session_untrack_pid "$app"
timeout 20 wineserver -k

# The uninstaller copies itself away and runs from there; wineserver -w waits for it.
timeout 120 wine "$install_dir/Uninstall.exe" /S
timeout 60 wineserver -w
check "uninstalled: no program folder" test ! -e "$install_dir"
check "uninstalled: no shortcut or Start-menu folder" \
    test -z "$(shortcuts)" -a -z "$(find "$drive_c" -type d -name "$name")"
check "uninstalled: no uninstall entry" test -z "$(entries)"
check "uninstalled: no registry key of ours" \
    test -z "$(registry 'HKEY_LOCAL_MACHINE\Software\giftboard developers')"

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all signing and upgrade checks passed"
