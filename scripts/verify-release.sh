#!/usr/bin/env bash
# Checks a release by building it again: run from the release's own source archive, unpacked (no
# git needed, no network beyond installing Debian's packages and, once, Qt's source package).
#
#   scripts/install-deps.sh --release     once
#   scripts/verify-release.sh DIR         DIR holds the downloaded release, SHA256SUMS included
#
# It checks every file against DIR/SHA256SUMS, compares the tools of this machine with those the
# release's .buildinfo records, builds every package again from DIR's source archive exactly as
# scripts/release.sh does (scripts/release-build.sh), and prints for each file "same" or
# "differs". A signed release is compared with the signatures taken from its own files and
# attached to the rebuilt ones (the programs, the installer and the uninstaller inside it), which
# gives the published bytes exactly when the rebuilt unsigned files are those that were signed; its
# SHA256SUMS.unsigned is compared as it is, and SHA256SUMS.p7s is checked against SHA256SUMS.
# Exits 1, naming the files, when anything differs or does not match its checksum; on a
# difference it shows diffoscope's first lines and names every tool whose version differs from the
# record, and keeps the rebuilt files for a closer look.
set -euo pipefail

[[ $# -eq 1 && -d $1 ]] || {
    echo "usage: $0 DIR" >&2
    exit 2
}
dir=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE GIFTBOARD_SIGN_ATTACH

say() { echo "verify-release: $*"; }
fail() {
    echo "verify-release: $*" >&2
    exit 1
}
scripts/release-build.sh --check
[[ -f $dir/SHA256SUMS ]] || fail "no SHA256SUMS in $dir"
buildinfos=("$dir"/giftboard-*.buildinfo)
[[ ${#buildinfos[@]} -eq 1 && -f ${buildinfos[0]} ]] || fail "expected one .buildinfo in $dir"
buildinfo=${buildinfos[0]}
field() { sed -n "s/^$1: //p" "$buildinfo"; }
# A multi-line field's lines, without the leading space and the separating commas.
block() {
    awk -v name="$1:" '$1 == name && NF == 1 { on = 1; next } /^[^ ]/ { on = 0 } on' \
        "$buildinfo" | sed 's/^ //; s/,$//'
}
version=$(field Version)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the .buildinfo names no version"
here=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ $here == "$version" ]] ||
    say "note: run from the source of $here, checking a release of $version"
signed=false
[[ $(field Signed) != true ]] || signed=true

failed=()
# 1. The checksums, as a downloader checks them.
mapfile -t listed < <(awk '{ sub(/^\*/, "", $2); print $2 }' "$dir/SHA256SUMS")
for f in "${listed[@]}"; do
    [[ $f != */* && -n $f ]] || fail "SHA256SUMS names '$f', which is not a file of the release"
done
while read -r line; do
    case $line in
    *": OK") ;;
    *) failed+=("${line%%:*}") && say "${line%%:*}: does not match its checksum in SHA256SUMS" ;;
    esac
done < <(cd "$dir" && { sha256sum --check SHA256SUMS 2>/dev/null || true; })
[[ ${#failed[@]} -gt 0 ]] || say "every file matches SHA256SUMS"
for f in "$dir"/*; do
    name=$(basename "$f")
    case " ${listed[*]} SHA256SUMS SHA256SUMS.p7s " in
    *" $name "*) ;;
    *) say "note: $name is not listed in SHA256SUMS and is not checked" ;;
    esac
done

# 2. The tools: what the release was built with, against this machine.
tool_differences=()
compare_tools() { # <what> <recorded> <here>
    local line
    while read -r line; do
        tool_differences+=("$1 $line")
    done < <(diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") |
        awk '/^</ { sub(/^< /, ""); print "recorded: " $0 }
             /^>/ { sub(/^> /, ""); print "here:     " $0 }')
}
attach=
work=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-verify.XXXXXX")
keep=false
trap '$keep || rm -rf "$work"' EXIT
if $signed; then
    attach=$work/signatures
    mkdir "$attach"
fi
compare_tools "package" "$(block Installed-Build-Depends)" \
    "$(GIFTBOARD_SIGN_ATTACH=$attach scripts/release-build.sh --tools)"
compare_tools "Qt for Windows" "$(block Qt-For-Windows)" "$(scripts/windows-qt.sh --inputs)"
if [[ ${#tool_differences[@]} -eq 0 ]]; then
    say "every tool has the version the .buildinfo records"
else
    say "tools whose version differs from the .buildinfo:"
    printf '  %s\n' "${tool_differences[@]}"
fi

# 3. A signed release's signatures, to be attached to the rebuilt files.
if $signed; then
    zip=$dir/giftboard-$version-win64.zip installer=$dir/giftboard-$version-win64.exe
    /usr/bin/python3 -c 'import sys, zipfile; sys.stdout.buffer.write(
        zipfile.ZipFile(sys.argv[1]).read("giftboard.exe"))' "$zip" >"$work/giftboard.exe" ||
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

# 4. Every file again, from the published source archive.
archive=$dir/giftboard-$version.tar.gz
[[ -f $archive ]] || fail "no source archive giftboard-$version.tar.gz in $dir"
GIFTBOARD_SIGN_ATTACH=$attach scripts/release-build.sh "$archive" "$work/rebuilt" ||
    fail "the rebuild failed (above)"

# 5. Byte for byte.
echo
source_commit=$(/usr/bin/python3 -c 'import sys, tarfile
print(tarfile.open(sys.argv[1]).pax_headers.get("comment", "-"))' "$archive" 2>/dev/null) ||
    source_commit=-
for f in SHA256SUMS "${listed[@]}"; do
    if [[ $f == "$(basename "$archive")" ]]; then
        # Not built but built from: it is the commit the record names, or nothing is.
        if [[ $source_commit == "$(field Commit)" ]]; then
            echo "$f: the source of the rebuild, commit $source_commit as recorded"
        else
            echo "$f: differs: commit $source_commit, the .buildinfo records $(field Commit)"
            failed+=("$f")
        fi
        continue
    fi
    if cmp -s "$dir/$f" "$work/rebuilt/$f"; then
        echo "$f: same"
        continue
    fi
    echo "$f: differs"
    case " ${failed[*]} " in *" $f "*) ;; *) failed+=("$f") ;; esac
    if [[ -f $work/rebuilt/$f ]] && command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress "$dir/$f" "$work/rebuilt/$f" 2>&1 |
            head -n 30 | sed 's/^/    /' || true
    fi
done
if [[ -f $dir/SHA256SUMS.p7s ]]; then
    signer=$(openssl cms -verify -binary -inform DER -in "$dir/SHA256SUMS.p7s" \
        -content "$dir/SHA256SUMS" -noverify -out /dev/null -signer /dev/stdout 2>/dev/null |
        openssl x509 -noout -subject -fingerprint -sha256 2>/dev/null | paste -sd ' ') ||
        signer=
    if [[ -n $signer ]]; then
        echo "SHA256SUMS.p7s: a valid signature of SHA256SUMS by $signer"
    else
        echo "SHA256SUMS.p7s: not a valid signature of SHA256SUMS"
        failed+=(SHA256SUMS.p7s)
    fi
fi

echo
if [[ ${#failed[@]} -eq 0 ]]; then
    say "PASS: the release of giftboard $version ($(field Commit)) is what its source gives"
    exit 0
fi
if [[ ${#tool_differences[@]} -gt 0 ]]; then
    say "these tools differ from the .buildinfo and may explain it:"
    printf '  %s\n' "${tool_differences[@]}"
fi
keep=true
say "the rebuilt files are in $work/rebuilt"
say "FAIL: ${failed[*]}"
exit 1
