#!/usr/bin/env bash
# Signs a release's SHA256SUMS (SHA256SUMS.p7s, detached CMS) with the programs' certificate, or
# only checks that certificate; docs/releases.md "Signed releases".
#   scripts/sign-sums.sh <dir>/SHA256SUMS | --check
set -euo pipefail
# shellcheck source=lib.sh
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
