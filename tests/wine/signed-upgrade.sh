#!/usr/bin/env bash
# Signing, and an upgrade in place, on a Chinese Windows. Without a certificate the packages are
# unsigned. With a throwaway self-signed certificate made here, its password in a private file
# (one that others may read, or one in the build tree, is refused), cpack signs giftboard.exe in
# the ZIP, the installer and the uninstaller it writes, and `osslsigncode verify` accepts them;
# the password shows up in no file of the build or the packaging, and osslsigncode
# remove-signature gives the unsigned giftboard.exe back byte for byte. The next version's
# packages carry its number in their names and in the installer's version record. Then, in a
# fresh Wine prefix:
# the signed installer installs; the next version, packed from the same build with another
# version number, replaces it, leaving one program, one shortcut and one uninstall entry; while
# the program runs, installing and uninstalling stop with exit code 2 and change nothing; a
# silent uninstall leaves nothing.
#
# These packages are its own, packed into the session's folder: signed ones, the next version,
# and an unsigned ZIP packed here with signing switched off, since the build tree's packages are
# signed whenever the build that made them was given a certificate.
#
# Usage: signed-upgrade.sh <build dir> <version> <contact number>
# Exit status: 0 all passed, 1 a check failed, 77 a needed tool is missing (CTest: skipped).
set -u

# shellcheck source=packages-lib.sh
. "$(dirname "$0")/packages-lib.sh"
packages_arguments -- "$@"
IFS=. read -r major minor patch <<<"$VERSION"
next="$major.$minor.$((patch + 1))"
cpack=${CPACK_COMMAND:-cpack}
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE GIFTBOARD_SIGN_TIMESTAMP_URL
report_begin windows_signed_upgrade
packages_session zh_CN.UTF-8 "$cpack" makensis osslsigncode openssl unzip xdotool
work=$SESSION_DIR
# The tools' own logs, shown where a step fails; the session shows only its programs' logs.
logs=$work/logs
mkdir "$logs"

pack() {
    local out=$1 log
    log=$logs/cpack-$(basename "$1").log
    shift
    "$cpack" --config "$BUILD/CPackConfig.cmake" -B "$out" "$@" >"$log" 2>&1 || {
        cat "$log"
        fatal "cpack $*"
    }
}
verified() { osslsigncode verify -CAfile "$cert/cert.pem" -in "$1" >"$logs/verify.log" 2>&1; }
# A signed program is the unsigned one plus its signature.
signature_removed_is() { # signature_removed_is <signed> <unsigned>
    osslsigncode remove-signature -in "$1" -out "$work/removed.exe" >"$logs/remove.log" 2>&1 &&
        cmp "$work/removed.exe" "$2"
}
# A Windows program's version record: the fixed file version, then FileVersion and ProductVersion.
version_record() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
import pefile
pe = pefile.PE(sys.argv[1])
fixed = pe.VS_FIXEDFILEINFO[0]
print(f"{fixed.FileVersionMS >> 16}.{fixed.FileVersionMS & 0xFFFF}."
      f"{fixed.FileVersionLS >> 16}.{fixed.FileVersionLS & 0xFFFF}")
strings = {}
for info in pe.FileInfo:
    for block in info:
        for table in getattr(block, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(strings.get("FileVersion"))
print(strings.get("ProductVersion"))
PY
}
records_version() { # records_version <program> <x.y.z>
    [ "$(version_record "$1" | tr '\n' ' ')" = "$2.0 $2.0 $2.0 " ]
}
unsigned() { ! osslsigncode extract-signature -in "$1" -out "$work/signature" >/dev/null 2>&1; }

# Without a certificate nothing is signed.
pack "$work/plain" -G ZIP
unzip -q -o "$work/plain/giftboard-$VERSION-win64.zip" giftboard.exe -d "$work/plain"
check "without a certificate giftboard.exe is not signed" unsigned "$work/plain/giftboard.exe"

# A throwaway code-signing certificate; its password only ever in a file readable by us alone.
cert=$work/cert
(
    umask 077
    mkdir "$cert"
    head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$cert/password"
    openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=giftboard test signing" \
        -addext extendedKeyUsage=codeSigning -keyout "$cert/key.pem" -out "$cert/cert.pem" \
        >"$logs/openssl.log" 2>&1 \
        && openssl pkcs12 -export -inkey "$cert/key.pem" -in "$cert/cert.pem" \
            -out "$cert/cert.pfx" -passout "file:$cert/password" >>"$logs/openssl.log" 2>&1
) || {
    cat "$logs/openssl.log"
    fatal "no test certificate"
}
password=$(cat "$cert/password")

export GIFTBOARD_SIGN_PFX=$cert/cert.pfx
# The password file must be private: readable by its owner only, outside the build tree.
refused() {
    GIFTBOARD_SIGN_PASSWORD_FILE=$1 "$cpack" --config "$BUILD/CPackConfig.cmake" -G ZIP \
        -B "$work/refused" >"$logs/refused.log" 2>&1 && return 1
    [ ! -e "$work/refused/giftboard-$VERSION-win64.zip" ]
}
install -m 644 "$cert/password" "$work/password-644"
check "signing refuses a password file others may read" refused "$work/password-644"
in_tree=$BUILD/password-in-the-build-tree
install -m 600 "$cert/password" "$in_tree"
check "signing refuses a password file in the build tree" refused "$in_tree"
rm -f "$work/password-644" "$in_tree"

export GIFTBOARD_SIGN_PASSWORD_FILE=$cert/password
pack "$work/out" -G "ZIP;NSIS"
# The next version from the same build: every value CPack derived from the version changes with
# it (file name, and any registry key or folder named after it), as in a build of that version.
mkdir -p "$work/next"
sed "s/\b${VERSION//./\\.}\b/$next/g" "$BUILD/CPackConfig.cmake" >"$work/next/CPackConfig.cmake"
grep -q "CPACK_PACKAGE_VERSION \"$next\"" "$work/next/CPackConfig.cmake" || fatal "no version $next"
pack "$work/next" -G "ZIP;NSIS" --config "$work/next/CPackConfig.cmake"
installer=$work/out/giftboard-$VERSION-win64.exe
next_installer=$work/next/giftboard-$next-win64.exe
if [ ! -f "$installer" ] || [ ! -f "$next_installer" ]; then
    fatal "no installers; made: $(ls "$work/out" "$work/next")"
fi
check "version $next's ZIP is named after it" test -f "$work/next/giftboard-$next-win64.zip"
check "the installer's version record is $VERSION.0 ($(version_record "$installer" | xargs))" \
    records_version "$installer" "$VERSION"
check "version $next's installer's version record is $next.0" \
    records_version "$next_installer" "$next"
unzip -q -o "$work/out/giftboard-$VERSION-win64.zip" giftboard.exe -d "$work/out/zip"
for file in "$work/out/zip/giftboard.exe" "$installer" "$next_installer"; do
    check "osslsigncode verify accepts $(basename "$file")" verified "$file"
done
check "without its signature the signed giftboard.exe is the unsigned one, byte for byte" \
    signature_removed_is "$work/out/zip/giftboard.exe" "$work/plain/giftboard.exe"
check "the installer's checksum file is that of the signed installer" \
    sh -c "cd '$work/out' && sha256sum -c --quiet giftboard-$VERSION-win64.exe.sha256"
leaks=$(grep -rlF -- "$password" "$BUILD" "$logs" "$work"/*.log "$work/plain" "$work/out" \
    "$work/next")
check "the password is in no file of the build or the packaging${leaks:+: $leaks}" test -z "$leaks"

check "the signed installer installs version $VERSION" install_silently "$installer"
check "installed: version $VERSION" test "$(installed_version)" = "$VERSION"
for file in giftboard.exe Uninstall.exe; do
    check "osslsigncode verify accepts the installed $file" verified "$INSTALL_DIR/$file"
done

check "version $next installs over it" install_silently "$next_installer"
check "installed: version $next" test "$(installed_version)" = "$next"
check "one uninstall entry ($(uninstall_entries | tr '\n' ' '))" \
    test "$(uninstall_entries | wc -l)" = 1
one_of_each() {
    [ "$(shortcuts | grep -c "/$PROGRAM_NAME.lnk\$")" = 1 ] \
        && [ "$(shortcuts | grep -c "/卸载 $PROGRAM_NAME.lnk\$")" = 1 ]
}
check "one program shortcut, one uninstall shortcut ($(shortcuts | sed 's|.*/||' | tr '\n' ' '))" \
    one_of_each
check "one program: giftboard.exe only in Program Files\\Giftboard" \
    test "$(find "$DRIVE_C" -name giftboard.exe | wc -l)" = 1 -a -f "$INSTALL_DIR/giftboard.exe"

# While the program runs. The uninstaller's "_?=" runs it in place, so that its exit code is
# seen; a batch file, because "_?=" takes the rest of the command line without quotes.
session_launch giftboard 'C:\Program Files\Giftboard\giftboard.exe'
app=$SESSION_PID
wait_window 30 --name "^$APP_TITLE\$" >/dev/null || fatal "the installed program shows no window"
before=$(md5sum <"$INSTALL_DIR/giftboard.exe")
timeout 120 wine "$installer" /S
status=$?
check "installing while the program runs stops with exit code 2 (got $status)" test "$status" = 2
check "... and leaves version $next and its giftboard.exe as they were" \
    test "$(installed_version)" = "$next" -a "$(md5sum <"$INSTALL_DIR/giftboard.exe")" = "$before"
printf '@"%s" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' \
    'C:\Program Files\Giftboard\Uninstall.exe' 'C:\Program Files\Giftboard' \
    >"$DRIVE_C/uninstall-in-place.bat"
links=$(shortcuts | LC_ALL=C sort)
timeout 120 wine cmd /c 'C:\uninstall-in-place.bat'
status=$?
check "uninstalling while the program runs stops with exit code 2 (got $status)" test "$status" = 2
check "... and leaves the program, its shortcuts and its entry" \
    test -f "$INSTALL_DIR/giftboard.exe" -a -n "$links" \
    -a "$(shortcuts | LC_ALL=C sort)" = "$links" -a "$(uninstall_entries | wc -l)" = 1
rm -f "$DRIVE_C/uninstall-in-place.bat"
session_kill "$app"
session_untrack "$app"
session_wine_kill

uninstall_silently
expect_uninstalled
report_end
