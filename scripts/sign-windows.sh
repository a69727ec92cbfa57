#!/usr/bin/env bash
# Signs Windows executables in place with Authenticode, or attaches the signatures a published
# release's files carry (GIFTBOARD_SIGN_ATTACH); docs/windows.md "Signing", docs/releases.md.
#   scripts/sign-windows.sh [--as NAME] file.exe...
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

as=
if [[ ${1:-} == --as ]]; then
    as=${2:-}
    shift 2 || true
fi
if [[ $# -eq 0 ]]; then
    echo "usage: $0 [--as NAME] <file.exe>..." >&2
    exit 2
fi

work=
trap 'rm -rf "$work"' EXIT
if [[ -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
    for file in "$@"; do
        signature=$GIFTBOARD_SIGN_ATTACH/${as:-$(basename "$file")}.sig
        [[ -r $signature ]] || fail "no signature $signature to attach to $file"
        work=$(mktemp -d "$(dirname "$file")/.signing.XXXXXX")
        # It checks the signature against the file and the certificate against a trust store it
        # is not given, and says so; whether the bytes are the published ones is for the
        # comparison to say.
        osslsigncode attach-signature -sigin "$signature" -in "$file" -out "$work/signed" \
            >/dev/null 2>&1 || true
        [[ -s $work/signed ]] || fail "could not attach $signature to $file"
        chmod --reference="$file" "$work/signed"
        mv -f "$work/signed" "$file"
        rm -rf "$work"
        work=
        echo "sign-windows: attached $signature to $file"
    done
    exit 0
fi

pfx=${GIFTBOARD_SIGN_PFX:-}
[[ -n $pfx ]] || fail "GIFTBOARD_SIGN_PFX names no certificate"
[[ -r $pfx ]] || fail "cannot read the certificate $pfx"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/install-deps.sh --windows)"

args=(sign -pkcs12 "$pfx" -h sha256 -n "青禾陌陌主播计数器")
password_file=$(sign_password_file) || exit 1
[[ -z $password_file ]] || args+=(-readpass "$password_file")
# The signing time the signature records is the commit's when SOURCE_DATE_EPOCH gives it (cpack
# does), so that signing the same file with the same certificate gives the same bytes. Windows
# judges a signature by the time-stamp server's countersignature, or else by the present time.
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    args+=(-time "$SOURCE_DATE_EPOCH")
fi
if [[ -n ${GIFTBOARD_SIGN_TIMESTAMP_URL:-} ]]; then
    args+=(-ts "$GIFTBOARD_SIGN_TIMESTAMP_URL")
fi

for file in "$@"; do
    # Written beside the file (osslsigncode writes only new files), then renamed over it: an
    # interrupted run leaves the file unsigned, never half written.
    work=$(mktemp -d "$(dirname "$file")/.signing.XXXXXX")
    # Its errors go to standard error; standard output only says "Succeeded".
    osslsigncode "${args[@]}" -in "$file" -out "$work/signed" >/dev/null || fail "could not sign $file"
    chmod --reference="$file" "$work/signed"
    mv -f "$work/signed" "$file"
    rm -rf "$work"
    work=
    echo "sign-windows: signed $file"
done
