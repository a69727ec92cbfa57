#!/usr/bin/env bash
# scripts/verify-release.sh's verdict, with a stand-in build (release-build-standin.sh) in a
# checkout of its own: PASS when the files are the same though the tools differ (notes); FAIL on a
# changed package, on a file that fails its checksum (before anything is built), on a signature by
# a certificate that is not pinned or over other checksums, on a missing signature the record
# promises, and on a source archive that is not one (said, no traceback). The certificates are
# made here and thrown away.
#
#   verify.sh <source>
set -euo pipefail
source=$(cd "$1" && pwd)
t=$(mktemp -d "${TMPDIR:-/tmp}/verify-test.XXXXXX")
trap 'rm -rf "$t"' EXIT
# shellcheck source=../../session/session.sh
. "$(dirname "$0")/../../session/session.sh"
report_begin release_verify
has() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }

# The trusted checkout: the real verify-release.sh, the stand-in build, the pinned fingerprints.
checkout=$t/checkout
mkdir -p "$checkout/scripts" "$checkout/docs"
cp "$source/scripts/verify-release.sh" "$checkout/scripts/"
cp "$source/tests/packaging/release/release-build-standin.sh" "$checkout/scripts/release-build.sh"
printf 'project(giftboard\n    VERSION 1.2.3\n    LANGUAGES CXX)\n' >"$checkout/CMakeLists.txt"
pins=$checkout/docs/publisher-certificates.txt

# A source archive as git archive makes it.
mkdir "$t/repo"
git -C "$t/repo" init -q
echo source >"$t/repo/README.md"
git -C "$t/repo" add README.md
git -C "$t/repo" -c user.name=t -c user.email=t@t.invalid commit -qm source
git -C "$t/repo" archive --format=tar --prefix=giftboard-1.2.3/ HEAD |
    gzip -n >"$t/giftboard-1.2.3.tar.gz"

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
{
    echo "# test"
    openssl x509 -in "$t/publisher.pem" -noout -fingerprint -sha256 | sed 's/.*=//'
} >"$pins"
publisher=$(openssl x509 -in "$t/publisher.pem" -noout -fingerprint -sha256 | sed 's/.*=//' |
    tr -d ':' | tr 'A-F' 'a-f')

# The published release, built with the recorded tools on Debian 12.8.
STANDIN_TOOLS="cmake (= 3.25.1-1)" "$checkout/scripts/release-build.sh" \
    "$t/giftboard-1.2.3.tar.gz" "$t/published"
qt=$(cd "$t/published" && ls qtbase-opensource-src_*.tar)

# verify <case> [<environment>... | --option...]: the case's release folder, its output, its status.
verify() {
    local case=$1 environment=() options=() argument
    shift
    for argument; do
        if [[ $argument == --* ]]; then options+=("$argument"); else environment+=("$argument"); fi
    done
    rm -f "$t/$case.calls"
    set +e
    env TMPDIR="$t" STANDIN_LOG="$t/$case.calls" "${environment[@]}" \
        "$checkout/scripts/verify-release.sh" "${options[@]}" "$t/$case" >"$t/$case.out" 2>&1
    echo $? >"$t/$case.status"
    set -e
    sed "s/^/    [$case] /" "$t/$case.out"
}
status() { [[ $(cat "$t/$1.status") == "$2" ]]; }
built() { [[ -f $t/$1.calls ]] && grep -q "tar.gz" "$t/$1.calls"; }
release() { # <case>: a copy of the published release
    cp -a "$t/published" "$t/$1"
}

# Same files, other tools and another Debian point release: PASS, the differences as notes.
release drift
verify drift STANDIN_TOOLS="cmake (= 3.25.1-2)" STANDIN_DEBIAN=12.9
check "tool drift: PASS" status drift 0
check "tool drift: the tools as notes" has "$t/drift.out" "here:     cmake (= 3.25.1-2)"
check "tool drift: the Debian release as a note" has "$t/drift.out" "here:     12.9"
check "tool drift: unsigned, said so" has "$t/drift.out" "UNSIGNED"
check "the rebuild uses the release's own Qt source" has "$t/drift.calls" "qt=$t/drift/$qt"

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

# A source archive that is not one: said, without a traceback.
release notarchive
echo "not an archive" >"$t/notarchive/giftboard-1.2.3.tar.gz"
resum "$t/notarchive"
verify notarchive
check "not an archive: FAIL" status notarchive 1
check "not an archive: said" has "$t/notarchive.out" "is not a readable source archive"
check "not an archive: no traceback" lacks "$t/notarchive.out" "Traceback"

# Signed by the pinned certificate: PASS, the signer named.
release signed
sign "$t/signed" publisher
verify signed
check "pinned signature: PASS" status signed 0
check "pinned signature: named" has "$t/signed.out" \
    "signed by the publisher's certificate $publisher"
verify signed --no-rebuild
check "checksums and signature alone: PASS" status signed 0
check "checksums and signature alone: nothing built" eval '! built signed'

# Forged: another source, signed by a certificate of the same name that is not pinned.
release forged
echo "other source" >"$t/forged/giftboard_1.2.3_amd64.deb"
resum "$t/forged"
sign "$t/forged" forger
verify forged
check "forged signature: FAIL" status forged 1
check "forged signature: not the publisher's" has "$t/forged.out" "does not list"
check "forged signature: nothing built" eval '! built forged'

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

# No pinned certificate at all (as today): a signature cannot pass.
release nopins
sign "$t/nopins" publisher
echo "# none yet" >"$pins"
verify nopins
check "no pinned certificate: a signature fails" status nopins 1

report_end
