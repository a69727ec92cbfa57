#!/usr/bin/env bash
# shellcheck disable=SC2016 # the conditions are evaluated by check
# scripts/verify-release.sh's verdict, with a stand-in build (release-build-standin.sh) in a clone
# of a repository of its own, released by the real scripts/release.sh, which tags it: PASS when
# the files are the same though the tools or the compressor differ (notes); FAIL, naming the source
# archive and running nothing of it, on a consistent release from another tree; FAIL on a changed
# package, on a file that fails its checksum (before anything is built), on a source of Qt that
# is not the pinned one or is missing, on a signature by a certificate that is not pinned or over
# other checksums, on a missing signature the record promises or that releases of its version
# have, and on a name in SHA256SUMS that is not a plain file name (unshown). --no-rebuild checks
# the files that are there and says what it did not check. The certificates are made here and
# thrown away.
#
#   verify.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_verify "$1"
commit() { git -C "$1" -c user.name=t -c user.email=t@t.invalid commit -qm "$2"; }

# A source package of its own for Qt, kept as one tar: a .dsc and the file it lists.
qt=qtbase-opensource-src_5.15.8-1.tar
qt_package() { # <tar> <content of the listed file> [<another line of the .dsc>]
    local d package=qtbase-opensource-src orig dsc
    orig=${package}_5.15.8.orig.tar.xz dsc=${package}_5.15.8-1.dsc
    d=$(mktemp -d "$t/qt.XXXXXX")
    printf '%s\n' "$2" >"$d/$orig"
    {
        printf 'Format: 3.0 (quilt)\nSource: %s\nVersion: 5.15.8-1\n' "$package"
        [[ -z ${3:-} ]] || echo "$3"
        echo "Checksums-Sha256:"
        echo " $(sha256sum <"$d/$orig" | cut -d' ' -f1) $(stat -c %s "$d/$orig") $orig"
    } >"$d/$dsc"
    tar -cf "$1" -C "$d" "$dsc" "$orig"
    (cd "$d" && sha256sum "$dsc") >"$d.pin"
}
mkdir "$t/qt"
qt_package "$t/qt/$qt" "qt source"

# The project's repository as the verifier has it: the real release and verify scripts, the
# stand-in build, the pin of that source, the publisher's fingerprints.
checkout=$t/checkout
mkdir -p "$checkout/docs"
copy_scripts "$checkout" verify-release.sh release.sh
cp "$source/tests/packaging/release/release-build-standin.sh" "$checkout/scripts/release-build.sh"
cat "$t"/qt.*.pin >"$checkout/scripts/source-packages.sha256"
version_files "$checkout"
pins=$checkout/docs/publisher-certificates.txt
echo "# none yet" >"$pins"
git -C "$checkout" init -q
git -C "$checkout" add -A
commit "$checkout" release

# The publisher's certificate and another with the same name, as a forger would make it.
certificate() { # <name>
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$t/$1.key" -out "$t/$1.pem" -days 2 \
        -subj "/CN=青禾陌陌主播计数器 test" -addext extendedKeyUsage=codeSigning 2>/dev/null
    printf 'test password\n' >"$t/$1.password"
    chmod 600 "$t/$1.password"
    openssl pkcs12 -export -in "$t/$1.pem" -inkey "$t/$1.key" -out "$t/$1.pfx" \
        -passout "file:$t/$1.password"
}
certificate publisher
certificate forger
sign() { # <release> <certificate>
    GIFTBOARD_SIGN_PFX=$t/$2.pfx GIFTBOARD_SIGN_PASSWORD_FILE=$t/$2.password \
        "$source/scripts/sign-sums.sh" "$1/SHA256SUMS" >/dev/null
}
resum() { # <release>: SHA256SUMS made again over its files, as a forger would
    local names
    mapfile -t names < <(awk '{ print $2 }' "$1/SHA256SUMS")
    (cd "$1" && sha256sum "${names[@]}" >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
}
publisher=$(openssl x509 -in "$t/publisher.pem" -noout -fingerprint -sha256 | sed 's/.*=//')
pin() { # [<line>...]: the checkout's docs/publisher-certificates.txt: the publisher's and these
    { echo "# test" && echo "$publisher" && printf '%s\n' "$@"; } >"$pins"
}

# The published release, made with the recorded tools on Debian 12.8 and tagged.
GIFTBOARD_QT_SOURCE=$t/qt/$qt STANDIN_TOOLS="cmake (= 3.25.1-1)" \
    "$checkout/scripts/release.sh" "$t/published" >"$t/release.out" 2>&1 ||
    fatal "the release failed: $(cat "$t/release.out")"
tagged() { git -C "$checkout" rev-parse "$1^{commit}"; }
check "release.sh tags the released commit v1.2.3" eval '[[ $(tagged v1.2.3) == $(tagged HEAD) ]]'
pin
publisher=$(tr -d ':' <<<"$publisher" | tr 'A-F' 'a-f')

# verify <case> [<environment>... | --option...]: the case's release folder, its output, its status.
verify() {
    local case=$1 environment=() options=() argument
    shift
    for argument; do
        if [[ $argument == --* ]]; then options+=("$argument"); else environment+=("$argument"); fi
    done
    rm -f "$t/$case.calls"
    set +e
    env TMPDIR="$t" XDG_CACHE_HOME="$t/xdg" GIFTBOARD_CACHE="$t/development" \
        STANDIN_LOG="$t/$case.calls" "${environment[@]}" \
        "$checkout/scripts/verify-release.sh" "${options[@]}" "$t/$case" >"$t/$case.out" 2>&1
    echo $? >"$t/$case.status"
    set -e
    sed "s/^/    [$case] /" "$t/$case.out"
}
built() { [[ -f $t/$1.calls ]] && grep -q "tar.gz" "$t/$1.calls"; }
release() { # <case>: a copy of the published release
    cp -a "$t/published" "$t/$1"
}

# Same files, other tools and another Debian point release: PASS, the differences as notes; the
# rebuild is of the tag's archive, with a copy of the release's Qt source and verify's own cache.
release drift
verify drift STANDIN_TOOLS="cmake (= 3.25.1-2)" STANDIN_DEBIAN=12.9
check "tool drift: PASS" status drift 0
check "tool drift: the tools as notes" has "$t/drift.out" "here:     cmake (= 3.25.1-2)"
check "tool drift: the Debian release as a note" has "$t/drift.out" "here:     12.9"
check "tool drift: unsigned, said so" has "$t/drift.out" "UNSIGNED"
check "the rebuild is of the tag's source archive" has "$t/drift.calls" "/source/giftboard-1.2.3"
check "the rebuild uses a proven copy of the release's Qt source" \
    grep -qE " qt=[^ ]*/source/$qt " "$t/drift.calls"
check "nothing of the release folder is built from" lacks "$t/drift.calls" "$t/drift/"
check "Qt for Windows from verify's own cache" has "$t/drift.calls" "cache=$t/xdg/giftboard-verify"

# A consistent release from another tree, whose own scripts would leave a marker: release.sh
# there refuses while the tag names the other commit; without the tag it releases; verify FAILs
# naming the source archive and runs nothing of it.
git clone -q "$checkout" "$t/forger"
printf '#!/bin/sh\necho ran >"%s/forged-ran"\n' "$t" >"$t/forger/scripts/windows-qt.sh"
git -C "$t/forger" add -A
commit "$t/forger" "another tree"
forge() { # <case>
    GIFTBOARD_QT_SOURCE=$t/qt/$qt STANDIN_LOG=$t/$1.calls "$t/forger/scripts/release.sh" "$t/$1" \
        >"$t/$1.out" 2>&1
}
check "release.sh refuses a tag that names another commit" eval '! forge tagged'
check "release.sh says so" has "$t/tagged.out" "the tag v1.2.3 names commit"
check "release.sh refuses before building" eval '! built tagged'
git -C "$t/forger" tag -d v1.2.3 >/dev/null
forge forged || fatal "the other tree's release failed: $(cat "$t/forged.out")"
check "the other tree's scripts leave their marker" eval '[[ -f $t/forged-ran ]]'
rm "$t/forged-ran"

# The source archives a release may hold: another tree's, something that is no archive, the
# tag's tar compressed by another gzip (each release consistent in itself).
release notarchive
echo "not an archive" >"$t/notarchive/giftboard-1.2.3.tar.gz"
resum "$t/notarchive"
mkdir "$t/gzip"
gzip -dc "$t/published/giftboard-1.2.3.tar.gz" | gzip -n -1 >"$t/gzip/giftboard-1.2.3.tar.gz"
GIFTBOARD_QT_SOURCE=$t/qt/$qt "$checkout/scripts/release-build.sh" \
    "$t/gzip/giftboard-1.2.3.tar.gz" "$t/gzipped"
for case in forged:1 notarchive:1 gzipped:0; do
    name=${case%:*}
    verify "$name"
    check "$name archive: status ${case#*:}" status "$name" "${case#*:}"
    if [[ ${case#*:} == 1 ]]; then
        check "$name archive: named" has "$t/$name.out" \
            "giftboard-1.2.3.tar.gz is not the source of v1.2.3"
        check "$name archive: nothing built" eval "! built $name"
        check "$name archive: no traceback" lacks "$t/$name.out" "Traceback"
    fi
done
check "another tree's scripts did not run" eval '[[ ! -f $t/forged-ran ]]'
check "another gzip: a note" has "$t/gzipped.out" "compressed by another gzip"
check "another gzip: rebuilt from the proven copy" has "$t/gzipped.calls" \
    "/published/giftboard-1.2.3.tar.gz"

# A changed package, checksums made to match: FAIL, the tools named as the likely cause.
release changed
echo tampered >>"$t/changed/giftboard_1.2.3_amd64.deb"
resum "$t/changed"
verify changed STANDIN_TOOLS="cmake (= 3.25.1-2)"
check "changed package: FAIL" status changed 1
check "changed package: named" has "$t/changed.out" "FAIL: giftboard_1.2.3_amd64.deb"
check "changed package: the likely cause" has "$t/changed.out" "likely cause"

# A file that fails its checksum stops everything before the build.
release corrupt
echo corrupt >>"$t/corrupt/giftboard-1.2.3.tar.gz"
verify corrupt
check "bad checksum: FAIL" status corrupt 1
check "bad checksum: named" has "$t/corrupt.out" \
    "giftboard-1.2.3.tar.gz: does not match its checksum"
check "bad checksum: nothing built" eval '! built corrupt'

# Qt's source: another .dsc (its files matching it), the pinned .dsc with another file, or none.
# <case> <published tar> <what verify calls it>
while read -r case tar what; do
    package=${tar%%_*}
    mkdir "$t/qt/$case"
    qt_package "$t/qt/$case/$tar" "$case source" "Comment: another"
    release "$case-dsc"
    cp "$t/qt/$case/$tar" "$t/$case-dsc/$tar"
    mkdir "$t/qt/$case/file"
    tar -xf "$t/qt/$tar" -C "$t/qt/$case/file"
    echo "another source" >"$t/qt/$case/file/${package}_5.15.8.orig.tar.xz"
    release "$case-file"
    tar -cf "$t/$case-file/$tar" -C "$t/qt/$case/file" "${package}_5.15.8-1.dsc" \
        "${package}_5.15.8.orig.tar.xz"
    release "$case-none"
    rm "$t/$case-none/$tar"
    sed -i "/ $tar\$/d" "$t/$case-none/SHA256SUMS"
    for name in "$case-dsc" "$case-file" "$case-none"; do
        resum "$t/$name"
        verify "$name"
        check "$name: FAIL" status "$name" 1
        check "$name: nothing built" eval "! built $name"
    done
    for name in "$case-dsc" "$case-file"; do
        check "$name: named" has "$t/$name.out" "$tar is not the ${what//_/ } that v1.2.3 pins"
    done
    check "$case-none: missing, said" has "$t/$case-none.out" "should list one"
done <<CASES
qt $qt Qt_source
CASES

# Names in SHA256SUMS are plain file names; another FAILs and is not shown, in a Chinese locale
# too (where A-Z also takes other letters).
for case in escape:$'giftboard\e[2J.deb' space:'giftboard 1.deb' return:$'giftboard.deb\r' \
    letter:'giftböard.deb'; do
    name=${case%%:*}
    release "$name"
    printf 'x\n' >"$t/$name/${case#*:}"
    (cd "$t/$name" && sha256sum "${case#*:}" >>SHA256SUMS)
    verify "$name" LC_ALL=zh_CN.UTF-8
    check "name with a $name: FAIL" status "$name" 1
    check "name with a $name: said" has "$t/$name.out" "is not a checksum and a plain file name"
    check "name with a $name: not shown" lacks "$t/$name.out" "${case#*:}"
    check "name with a $name: nothing built" eval "! built $name"
done

# A Windows user's download: the installer, the ZIP and SHA256SUMS. --no-rebuild checks those,
# names the absent files and says what it did not check; a rebuild needs them all.
mkdir "$t/windows"
cp "$t/published/SHA256SUMS" "$t/published/giftboard-1.2.3-win64.exe" \
    "$t/published/giftboard-1.2.3-win64.zip" "$t/windows/"
verify windows --no-rebuild
check "download in part: no FAIL for the absent files" status windows 0
check "download in part: the absent named" eval \
    'grep -q "absent, not checked: .*RELEASE-NOTES.md" "$t/windows.out"'
check "download in part: what was not checked" has "$t/windows.out" "not checked:"
check "download in part: the checked named" has "$t/windows.out" \
    "the files that are there match SHA256SUMS: giftboard-1.2.3-win64.exe giftboard-1.2.3-win64.zip"
check "download in part: no bare PASS" lacks "$t/windows.out" "verify-release: PASS:"
check "download in part: unsigned, said so" has "$t/windows.out" "PASS (unsigned, not rebuilt)"
verify windows
check "download in part, rebuilt: FAIL" status windows 1
check "download in part, rebuilt: the missing named" has "$t/windows.out" \
    "RELEASE-NOTES.md: listed in SHA256SUMS but missing"

# Signed by the pinned certificate: PASS, the signer named.
release signed
sign "$t/signed" publisher
verify signed
check "pinned signature: PASS" status signed 0
check "pinned signature: named" has "$t/signed.out" \
    "signed by the publisher's certificate $publisher"
verify signed --no-rebuild
check "checksums and signature alone: PASS" status signed 0
check "checksums and signature alone: said" has "$t/signed.out" \
    "PASS (signed by $publisher, not rebuilt)"
check "checksums and signature alone: nothing built" eval '! built signed'

# Forged: another source, signed by a certificate of the same name that is not pinned.
release forgedsig
echo "other source" >"$t/forgedsig/giftboard_1.2.3_amd64.deb"
resum "$t/forgedsig"
sign "$t/forgedsig" forger
verify forgedsig
check "forged signature: FAIL" status forgedsig 1
check "forged signature: not the publisher's" has "$t/forgedsig.out" "does not list"
check "forged signature: nothing built" eval '! built forgedsig'

# The publisher's signature over other checksums.
release resigned
sign "$t/resigned" publisher
echo "other source" >"$t/resigned/giftboard_1.2.3_amd64.deb"
resum "$t/resigned"
verify resigned
check "signature of other checksums: FAIL" status resigned 1
check "signature of other checksums: said" has "$t/resigned.out" "not a valid signature"
check "signature of other checksums: nothing built" eval '! built resigned'

# The record says signed, the signature is gone.
release unsigned
sed -i 's/^Signed: false$/Signed: true/' "$t/unsigned/giftboard-1.2.3.buildinfo"
resum "$t/unsigned"
verify unsigned
check "missing signature: FAIL" status unsigned 1
check "missing signature: said" has "$t/unsigned.out" "SHA256SUMS.p7s is missing"

# Releases signed since a version: one of it or later without a signature FAILs, whatever its
# record says (the published release says Signed: false); an earlier one is said to be unsigned.
release stripped
for case in 1.2.0:1 1.2.3:1 1.10.0:0; do
    since=${case%:*}
    pin "signed-since $since"
    verify stripped --no-rebuild
    check "unsigned, signed since $since: status ${case#*:}" status stripped "${case#*:}"
    if [[ ${case#*:} == 1 ]]; then
        check "unsigned, signed since $since: said" has "$t/stripped.out" \
            "releases are signed since $since"
    else
        check "unsigned, signed since $since: said" has "$t/stripped.out" "UNSIGNED"
    fi
done
pin

# No pinned certificate at all (as today): a signature cannot pass.
release nopins
sign "$t/nopins" publisher
echo "# none yet" >"$pins"
verify nopins
check "no pinned certificate: a signature fails" status nopins 1

report_end
