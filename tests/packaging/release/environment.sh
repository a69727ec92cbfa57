#!/usr/bin/env bash
# The release build's environment is its own: whatever the caller exports (compilers, flags,
# CMake's variables, a PATH with /usr/local first, another zone, language and umask, a shell
# function), the builds get the same few variables, PATH the system's folders alone; a compiler
# that no package owns stops the record with its name. And the signing inputs are checked before a
# build: the password file's mode, the password, a certificate in OpenSSL 3's legacy RC2-40 cipher.
#
#   environment.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_environment "$1"
build=$source/scripts/release-build.sh

# A caller's environment that would change the bytes if it reached the builds; and one that looks
# like the build's own but exports a shell function, sort, which orders the record.
polluted=(CXX=clang++ CXXFLAGS=-O0 CC=clang CFLAGS=-O0 "LDFLAGS=-Wl,--build-id"
    CMAKE_GENERATOR="Unix Makefiles" CMAKE_BUILD_TYPE=Debug CMAKE_PREFIX_PATH=/opt/qt
    SOURCE_DATE_EPOCH=1 TZ=Asia/Shanghai LC_ALL=zh_CN.UTF-8 LANGUAGE=zh_CN
    "PATH=$t/bin:/usr/local/bin:$PATH"
    GIFTBOARD_CACHE="$t/cache" TMPDIR="$t")
(umask 077 && env "${polluted[@]}" "$build" --environment) >"$t/polluted"
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin TZ=UTC LC_ALL=C.UTF-8 HOME="$t" \
    GIFTBOARD_CACHE="$t/cache" bash -c 'sort() { command sort -r "$@"; }
        export -f sort
        umask 077
        exec "$@"' - "$build" --environment >"$t/function"
for caller in polluted function; do
    sed "s/^/    [$caller] /" "$t/$caller"
    names=$(sed -n 's/=.*//p' "$t/$caller" | paste -sd ' ')
    check "$caller: only the build's own variables" \
        test "$names" == "GIFTBOARD_CACHE GIFTBOARD_RELEASE_TMP HOME LC_ALL PATH PWD SHLVL TZ _"
    for expected in PATH=/usr/sbin:/usr/bin:/sbin:/bin TZ=UTC LC_ALL=C.UTF-8 HOME=/nonexistent \
        "GIFTBOARD_CACHE=$t/cache" 0022; do
        check "$caller: $expected" grep -qxF "$expected" "$t/$caller"
    done
done

# A compiler that no package owns, as CMake's cache would name one from /usr/local.
mkdir "$t/local"
cp /bin/true "$t/local/g++"
printf 'CMAKE_CXX_COMPILER:FILEPATH=%s\n' "$t/local/g++" >"$t/CMakeCache.txt"
if "$build" --tools "$t/CMakeCache.txt" >"$t/unowned" 2>&1; then code=0; else code=$?; fi
sed 's/^/    /' "$t/unowned"
check "an unowned compiler stops the record" test "$code" -ne 0
check "and is named" grep -qF "no package owns $t/local/g++" "$t/unowned"

# The signing inputs, as release-build.sh --check has scripts/sign-sums.sh check them.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$t/key.pem" -out "$t/cert.pem" -days 2 \
    -subj "/CN=test" -addext extendedKeyUsage=codeSigning 2>/dev/null
printf 'right\n' >"$t/password"
printf 'wrong\n' >"$t/wrong"
cp "$t/password" "$t/shared"
chmod 600 "$t/password" "$t/wrong"
chmod 644 "$t/shared"
openssl pkcs12 -export -in "$t/cert.pem" -inkey "$t/key.pem" -out "$t/aes.pfx" \
    -passout "file:$t/password"
openssl pkcs12 -export -legacy -in "$t/cert.pem" -inkey "$t/key.pem" -out "$t/rc2.pfx" \
    -passout "file:$t/password"
# <certificate> <password file> <status> <message>
while read -r pfx password expected message; do
    if GIFTBOARD_SIGN_PFX=$t/$pfx GIFTBOARD_SIGN_PASSWORD_FILE=$t/$password \
        "$source/scripts/sign-sums.sh" --check >"$t/sign.out" 2>&1; then code=0; else code=$?; fi
    sed 's/^/    /' "$t/sign.out"
    check "$pfx with $password: status $expected" test "$code" -eq "$expected"
    [[ $message == - ]] ||
        check "$pfx with $password: says '$message'" grep -qF "$message" "$t/sign.out"
done <<'CASES'
aes.pfx password 0 -
aes.pfx shared 1 may be read by others
aes.pfx wrong 1 the password does not open
rc2.pfx password 1 RC2-40
missing.pfx password 1 cannot read the certificate
CASES

report_end
