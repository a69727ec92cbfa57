#!/usr/bin/env bash
# Checks a release by building it again. Run it from a checkout you trust, the release's git tag
# (v<version>), not from the archive it judges: the checkout holds the publisher's certificate
# fingerprints (docs/publisher-certificates.txt) and this script.
#
#   scripts/install-deps.sh --release     once, from the same checkout
#   scripts/verify-release.sh DIR         DIR holds the downloaded release, SHA256SUMS included
#   scripts/verify-release.sh --no-rebuild DIR   steps 1 and 2 only: the checksums and the
#                                         signature, in a moment, before installing anything
#
# In this order, each step only once the one before it passed:
# 1. SHA256SUMS: every line a file of DIR and its checksum; anything that fails stops here, before
#    anything is read, unpacked or built.
# 2. The signature: SHA256SUMS.p7s must be a valid signature of SHA256SUMS by a certificate whose
#    SHA-256 fingerprint docs/publisher-certificates.txt lists, that certificate being the only
#    trust anchor. A release whose record says it is signed fails without one; an unsigned release
#    is said to be unsigned: then nothing ties it to the publisher, only its files to its source.
# 3. The rebuild from DIR's source archive (scripts/release-build.sh, as scripts/release.sh made
#    it), with DIR's own copy of Qt's source package, so that no network is needed for Qt and a
#    release stays checkable after Debian has moved on. A signed release has the signatures of its
#    programs attached to the rebuilt ones (below).
# 4. The verdict, about the files: PASS when every package, the source archive and Qt's source are
#    byte for byte the rebuild's, the .buildinfo agrees with the rebuild's in what identifies the
#    release (Source, Version, Commit, Source-Date-Epoch, Signed, the files' checksums), and
#    SHA256SUMS has the rebuild's lines (the .buildinfo's line aside, which the fields judge).
#    Differences in the tool versions (another Debian point release, say) are notes: they do not
#    fail a release whose files are the same, and are named as the likely cause when one differs.
# On a difference it shows diffoscope's first lines and keeps the rebuilt files; it exits 1.
#
# A signed release: attaching a signature to the same unsigned bytes gives the signed bytes again,
# so its ZIP and installer are rebuilt with the signatures taken from its own files (the programs,
# the installer and the uninstaller inside it), and its SHA256SUMS.unsigned compared as it is.
set -euo pipefail
shopt -s inherit_errexit

rebuild=true
if [[ ${1:-} == --no-rebuild ]]; then
    rebuild=false
    shift
fi
[[ $# -eq 1 && -d $1 ]] || {
    echo "usage: $0 [--no-rebuild] DIR" >&2
    exit 2
}
dir=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE GIFTBOARD_SIGN_ATTACH GIFTBOARD_QT_SOURCE
pins_file=docs/publisher-certificates.txt

say() { echo "verify-release: $*"; }
fail() {
    echo "verify-release: $*" >&2
    echo "verify-release: FAIL" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-verify.XXXXXX")
keep=false
trap '$keep || rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# 1. SHA256SUMS, line by line: "<64 hex> <space or *><name>", a plain name of DIR.
[[ -f $dir/SHA256SUMS ]] || fail "no SHA256SUMS in $dir"
listed=()
declare -A sums=()
while IFS= read -r line || [[ -n $line ]]; do
    [[ $line =~ ^([0-9a-f]{64})\ [\ *]([^/]+)$ ]] ||
        fail "SHA256SUMS has a line that is not a checksum of a file of the release: '$line'"
    name=${BASH_REMATCH[2]}
    [[ -z ${sums[$name]:-} ]] || fail "SHA256SUMS lists $name twice"
    sums[$name]=${BASH_REMATCH[1]}
    listed+=("$name")
done <"$dir/SHA256SUMS"
[[ ${#listed[@]} -gt 0 ]] || fail "SHA256SUMS lists no file"
bad=()
for name in "${listed[@]}"; do
    if [[ ! -f $dir/$name ]]; then
        say "$name: listed in SHA256SUMS but missing"
        bad+=("$name")
    elif [[ $(sha256sum <"$dir/$name" | cut -d' ' -f1) != "${sums[$name]}" ]]; then
        say "$name: does not match its checksum in SHA256SUMS"
        bad+=("$name")
    fi
done
[[ ${#bad[@]} -eq 0 ]] ||
    fail "${bad[*]}: not the files SHA256SUMS lists; nothing is unpacked or built"
say "every file matches SHA256SUMS"
for f in "$dir"/*; do
    name=${f##*/}
    [[ -n ${sums[$name]:-} || $name == SHA256SUMS || $name == SHA256SUMS.p7s ]] ||
        say "note: $name is not listed in SHA256SUMS and is not checked"
done

# What the release must hold, each listed: one .buildinfo, the source archive, Qt's source.
one() { # <what> <glob>
    local found=() name
    for name in "${listed[@]}"; do
        # shellcheck disable=SC2053 # a glob
        [[ $name != $2 ]] || found+=("$name")
    done
    [[ ${#found[@]} -eq 1 ]] || fail "SHA256SUMS should list one $1 ($2): ${found[*]:-none}"
    printf '%s\n' "${found[0]}"
}
buildinfo_name=$(one "build record" "giftboard-*.buildinfo")
buildinfo=$dir/$buildinfo_name
field() { # <field> [<file>]
    sed -n "s/^$1: //p" "${2:-$buildinfo}"
}
# A multi-line field's lines, without the leading space and the separating commas.
block() { # <field> [<file>]
    awk -v name="$1:" '$1 == name && NF == 1 { on = 1; next } /^[^ ]/ { on = 0 } on' \
        "${2:-$buildinfo}" | sed 's/^ //; s/,$//'
}
version=$(field Version)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the .buildinfo names no version"
archive_name=$(one "source archive" "giftboard-$version.tar.gz")
qt_source_name=$(one "Qt source package" "qtbase-opensource-src_*.tar")
here=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ $here == "$version" ]] ||
    say "note: this checkout is of $here, the release of $version (its tag is v$version)"

# 2. The signature, against the fingerprints this checkout pins.
pins=$(sed 's/#.*//' "$pins_file" | awk 'NF { print $1 }' | tr -d ':' | tr 'A-F' 'a-f')
fingerprint() { # <PEM file>: the certificate's SHA-256 fingerprint, lower-case hex
    openssl x509 -in "$1" -noout -fingerprint -sha256 | sed 's/.*=//' | tr -d ':' | tr 'A-F' 'a-f'
}
signature=unsigned
if [[ -f $dir/SHA256SUMS.p7s ]]; then
    openssl pkcs7 -inform DER -in "$dir/SHA256SUMS.p7s" -print_certs -out "$work/certs.pem" \
        2>/dev/null || fail "SHA256SUMS.p7s is not a CMS signature"
    # One file per certificate the signature carries; the pinned ones are the only trust anchor.
    awk -v out="$work/cert" '/BEGIN CERTIFICATE/ { n++ } n { print > (out n ".pem") }' \
        "$work/certs.pem"
    : >"$work/pinned.pem"
    carried=()
    for cert in "$work"/cert*.pem; do
        [[ -f $cert ]] || continue
        print=$(fingerprint "$cert")
        carried+=("$print")
        if [[ -n $print ]] && grep -qxF "$print" <<<"$pins"; then
            cat "$cert" >>"$work/pinned.pem"
            signature=$print
        fi
    done
    carried_list=$(printf '%s\n' "${carried[@]:-none}" | sort -u | paste -sd ' ')
    [[ -s $work/pinned.pem ]] ||
        fail "SHA256SUMS.p7s is signed by a certificate that $pins_file does not list" \
            "(fingerprints: $carried_list): not the publisher's"
    # No -noverify: the signer must be a pinned certificate (-nointern) and chain to one
    # (-partial_chain). Code-signing certificates are not for e-mail (-purpose any), and a pinned
    # certificate stays the publisher's after it expires (-no_check_time): the pin is the trust.
    openssl cms -verify -binary -inform DER -in "$dir/SHA256SUMS.p7s" -content "$dir/SHA256SUMS" \
        -nointern -certfile "$work/pinned.pem" -CAfile "$work/pinned.pem" -partial_chain \
        -purpose any -no_check_time -out /dev/null 2>"$work/cms.log" || {
        sed 's/^/    /' "$work/cms.log" >&2
        fail "SHA256SUMS.p7s is not a valid signature of SHA256SUMS by a pinned certificate"
    }
    say "SHA256SUMS is signed by the publisher's certificate $signature ($pins_file)"
elif [[ $(field Signed) == true ]]; then
    fail "the .buildinfo says the release is signed, but SHA256SUMS.p7s is missing"
else
    say "UNSIGNED: this release has no signature; the check below shows that its files are what" \
        "its source gives, not that they come from the publisher"
fi

# The archive is git archive's: its header names the commit, which the record must name.
source_commit=$(/usr/bin/python3 - "$dir/$archive_name" <<'EOF'
import sys, tarfile
try:
    with tarfile.open(sys.argv[1], "r:gz") as archive:
        print(archive.pax_headers.get("comment", "-"))
except (OSError, EOFError, tarfile.TarError) as error:
    sys.exit(f"verify-release: {sys.argv[1]} is not a readable source archive ({error})")
EOF
) || fail "the source archive cannot be read (above)"
[[ $source_commit == "$(field Commit)" ]] ||
    fail "$archive_name is of commit $source_commit, the .buildinfo records $(field Commit)"

if ! $rebuild; then
    say "PASS: the files are those SHA256SUMS lists$([[ $signature == unsigned ]] ||
        echo ", signed by the publisher"); not rebuilt"
    exit 0
fi
scripts/release-build.sh --check

# 3. A signed release's signatures, to be attached to the rebuilt files.
attach=
if [[ $(field Signed) == true ]]; then
    attach=$work/signatures
    mkdir "$attach"
    zip=$dir/giftboard-$version-win64.zip installer=$dir/giftboard-$version-win64.exe
    /usr/bin/python3 - "$zip" >"$work/giftboard.exe" <<'EOF' ||
import sys, zipfile
try:
    sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("giftboard.exe"))
except (OSError, KeyError, zipfile.BadZipFile) as error:
    sys.exit(f"verify-release: {sys.argv[1]}: {error}")
EOF
        fail "cannot read giftboard.exe in $zip"
    7zz e -y -o"$work/installer" "$installer" Uninstall.exe >/dev/null ||
        fail "cannot find the uninstaller in $installer"
    for pair in "giftboard.exe:$work/giftboard.exe" "installer:$installer" \
        "uninstaller:$work/installer/Uninstall.exe"; do
        osslsigncode extract-signature -in "${pair#*:}" -out "$attach/${pair%%:*}.sig" \
            >/dev/null || fail "no signature in ${pair#*:}"
    done
    say "signed release: the signatures of giftboard.exe, the installer and its uninstaller" \
        "are attached to the rebuilt files"
fi

# The tools: the record's against this machine's, as notes.
tool_notes=()
compare_tools() { # <what> <recorded> <here>
    local line
    while read -r line; do
        [[ -z $line ]] || tool_notes+=("$1 $line")
    done < <(diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") |
        awk '/^</ { sub(/^< /, ""); print "recorded: " $0 }
             /^>/ { sub(/^> /, ""); print "here:     " $0 }' || true)
}
show_notes() { # <heading>
    [[ ${#tool_notes[@]} -gt 0 ]] || return 0
    say "$1"
    printf '  %s\n' "${tool_notes[@]}"
}

# 4. Every file again, from the published source archive and Qt source.
GIFTBOARD_SIGN_ATTACH=$attach GIFTBOARD_QT_SOURCE=$dir/$qt_source_name \
    scripts/release-build.sh "$dir/$archive_name" "$work/rebuilt" || {
    predicted=$(GIFTBOARD_SIGN_ATTACH=$attach scripts/release-build.sh --tools)
    compare_tools package "$(block Installed-Build-Depends)" "$predicted"
    show_notes "tools whose version differs from the .buildinfo:"
    fail "the rebuild failed (above)"
}
rebuilt=$work/rebuilt
rebuilt_info=$rebuilt/$buildinfo_name
[[ -f $rebuilt_info ]] || fail "the rebuild gave no $buildinfo_name"

# 5. The verdict.
echo
failed=()
differs() { # <name> <why>
    echo "$1: differs: $2"
    case " ${failed[*]} " in *" $1 "*) ;; *) failed+=("$1") ;; esac
}
for name in "${listed[@]}"; do
    case $name in
    "$buildinfo_name") continue ;;
    esac
    if cmp -s "$dir/$name" "$rebuilt/$name"; then
        echo "$name: same"
        continue
    fi
    if [[ ! -f $rebuilt/$name ]]; then
        differs "$name" "the rebuild does not give it"
        continue
    fi
    differs "$name" "$(cmp "$dir/$name" "$rebuilt/$name" 2>&1 | head -n 1)"
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress "$dir/$name" "$rebuilt/$name" 2>&1 |
            head -n 30 | sed 's/^/    /' || true
    fi
done
for f in "$rebuilt"/*; do
    name=${f##*/}
    [[ -n ${sums[$name]:-} || $name == SHA256SUMS || $name == SHA256SUMS.p7s ]] ||
        differs "$name" "the rebuild gives it, SHA256SUMS does not list it"
done

# The record: what identifies the release must agree; the rest describes the machine.
record_same=true
for name in Source Version Commit Source-Date-Epoch Signed; do
    recorded=$(field "$name") again=$(field "$name" "$rebuilt_info")
    [[ $recorded == "$again" ]] || {
        differs "$buildinfo_name" "$name is $recorded, the rebuild's $again"
        record_same=false
    }
done
recorded=$(block Checksums-Sha256 | sort) again=$(block Checksums-Sha256 "$rebuilt_info" | sort)
[[ $recorded == "$again" ]] || {
    differs "$buildinfo_name" "its checksums are not those of the rebuilt files:"
    diff <(printf '%s\n' "$recorded") <(printf '%s\n' "$again") | sed -n 's/^[<>]/   &/p' || true
    record_same=false
}
$record_same && echo "$buildinfo_name: the same release (commit, time, signing, checksums)"
for name in Build-Origin Build-Distribution Build-Distribution-Version Build-Architecture \
    Build-Environment; do
    compare_tools "$name" "$(field "$name")" "$(field "$name" "$rebuilt_info")"
done
compare_tools package "$(block Installed-Build-Depends)" \
    "$(block Installed-Build-Depends "$rebuilt_info")"
compare_tools "Qt for Windows" "$(block Qt-For-Windows)" "$(block Qt-For-Windows "$rebuilt_info")"

# SHA256SUMS, by its lines: the rebuild's, but for the .buildinfo's, which its fields judge.
sums_same=true
while read -r line; do
    [[ -n $line ]] || continue
    case $line in *" $buildinfo_name" | *" *$buildinfo_name") continue ;; esac
    if [[ $line == "<"* ]]; then
        echo "SHA256SUMS: published, not the rebuild's: ${line#< }"
    else
        echo "SHA256SUMS: the rebuild's, not published: ${line#> }"
    fi
    sums_same=false
done < <(diff <(sort "$dir/SHA256SUMS") <(sort "$rebuilt/SHA256SUMS") | grep '^[<>]' || true)
if $sums_same; then
    echo "SHA256SUMS: the rebuild's lines"
else
    differs SHA256SUMS "its lines are not the rebuild's (above)"
fi

echo
if [[ ${#failed[@]} -eq 0 ]]; then
    show_notes "notes: the tools differ from the .buildinfo, the files do not:"
    if [[ $signature == unsigned ]]; then
        say "PASS (unsigned): giftboard $version ($(field Commit)) is what its source gives"
    else
        say "PASS: giftboard $version ($(field Commit)), signed by $signature, is what its" \
            "source gives"
    fi
    exit 0
fi
show_notes "these tools differ from the .buildinfo and are the likely cause:"
keep=true
say "the rebuilt files are in $rebuilt"
say "FAIL: ${failed[*]}"
exit 1
