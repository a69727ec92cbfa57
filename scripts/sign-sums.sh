#!/usr/bin/env bash
# Signs a release's SHA256SUMS with the code-signing certificate that signs the programs
# (GIFTBOARD_SIGN_PFX, GIFTBOARD_SIGN_PASSWORD_FILE; docs/windows.md, "Signing"): a detached CMS
# (PKCS #7) signature, SHA256SUMS.p7s, beside it.
#
#   scripts/sign-sums.sh <dir>/SHA256SUMS
#   scripts/sign-sums.sh --check         only check the certificate, its password and its cipher
#
# CMS because a Windows user checks it with what Windows already has (PowerShell and the
# certificates Windows trusts, the same trust that shows the publisher of the signed installer),
# and a Linux user with openssl; one certificate signs everything. No signed attributes, so no
# signing time: the same list and certificate give the same signature.
#
# The password is read by openssl from the file (-passin file:), never from a command line or the
# environment; the private key passes from one openssl to the other through a pipe and is
# written nowhere.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

if [[ ${1:-} == --check && $# -eq 1 ]]; then
    sign_check_pfx
    exit
fi
[[ $# -eq 1 && -f $1 ]] || {
    echo "usage: $0 <dir>/SHA256SUMS | --check" >&2
    exit 2
}
sums=$1
sign_check_pfx || exit 1
pfx=$GIFTBOARD_SIGN_PFX
pass=(-passin pass:)
password_file=$(sign_password_file)
[[ -z $password_file ]] || pass=(-passin "file:$password_file")

# The certificates are public; the chain above the signer's goes along, so that Windows can build
# it.
chain=$(openssl pkcs12 -in "$pfx" "${pass[@]}" -nokeys -cacerts 2>/dev/null) ||
    fail "cannot read $pfx (wrong password?)"
extra=()
[[ -z $chain ]] || extra=(-certfile <(printf '%s\n' "$chain"))
openssl cms -sign -binary -noattr -md sha256 -in "$sums" -outform DER -out "$sums.p7s.new" \
    -signer <(openssl pkcs12 -in "$pfx" "${pass[@]}" -nokeys -clcerts 2>/dev/null) \
    -inkey <(openssl pkcs12 -in "$pfx" "${pass[@]}" -nocerts -nodes 2>/dev/null) \
    "${extra[@]}" || fail "could not sign $sums"
mv -f "$sums.p7s.new" "$sums.p7s"
echo "sign-sums: signed $sums"
