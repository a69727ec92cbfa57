#!/usr/bin/env bash
# Checks a downloaded release against the project's tag by building it again; run it from a
# trusted checkout with the tag (docs/releases.md, "Checking a release").
#   scripts/verify-release.sh [--no-rebuild] DIR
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
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cd "$lib_root"
unset GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE GIFTBOARD_SIGN_ATTACH GIFTBOARD_QT_SOURCE
pins_file=docs/publisher-certificates.txt
verify_cache=${GIFTBOARD_VERIFY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/giftboard-verify}

say() { echo "verify-release: $*"; }
fail_verdict=FAIL
# Text from the release, shown with its control characters as "?": it cannot steer the terminal.
visible() { LC_ALL=C.UTF-8 sed 's/[[:cntrl:]]/?/g'; }
work=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-verify.XXXXXX")
keep=false
trap '$keep || rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# What --no-rebuild did and did not check, said at its end.
checked=()
unchecked=()

# 1. SHA256SUMS: our rule, every line a checksum and a plain name of DIR; then sha256sum checks.
[[ -f $dir/SHA256SUMS ]] || fail "no SHA256SUMS in $dir"
listed=()
declare -A sums=()
plain="^[0-9a-f]{64} [ *]([${ascii_alnum}._+~-]+)\$"
number=0
while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    [[ $line =~ $plain && ${BASH_REMATCH[1]} != . && ${BASH_REMATCH[1]} != .. ]] ||
        fail "line $number of SHA256SUMS is not a checksum and a plain file name" \
            "(of A-Z a-z 0-9 . _ + ~ -); it is not shown"
    name=${BASH_REMATCH[1]}
    [[ -z ${sums[$name]:-} ]] || fail "SHA256SUMS lists $name twice"
    sums[$name]=listed
    listed+=("$name")
done <"$dir/SHA256SUMS"
[[ ${#listed[@]} -gt 0 ]] || fail "SHA256SUMS lists no file"
absent=()
present=()
for name in "${listed[@]}"; do
    if [[ -f $dir/$name ]]; then present+=("$name"); else absent+=("$name"); fi
done
mapfile -t bad < <(cd "$dir" && sha256sum -c --strict --ignore-missing SHA256SUMS 2>/dev/null |
    sed -n 's/: FAILED.*//p')
for name in "${bad[@]}"; do
    say "$name: does not match its checksum in SHA256SUMS"
done
if $rebuild; then
    for name in "${absent[@]}"; do
        say "$name: listed in SHA256SUMS but missing"
        bad+=("$name")
    done
fi
[[ ${#bad[@]} -eq 0 ]] ||
    fail "${bad[*]}: not the files SHA256SUMS lists; nothing is unpacked or built"
if [[ ${#absent[@]} -eq 0 ]]; then
    say "every file matches SHA256SUMS"
    checked+=("every file SHA256SUMS lists matches it")
else
    say "every file that is there matches SHA256SUMS; absent, not checked: ${absent[*]}"
    if [[ ${#present[@]} -gt 0 ]]; then
        checked+=("the files that are there match SHA256SUMS: ${present[*]}")
    else
        checked+=("SHA256SUMS alone: none of the files it lists is there")
    fi
    unchecked+=("the absent files: ${absent[*]}")
fi
for f in "$dir"/*; do
    name=${f##*/}
    [[ -n ${sums[$name]:-} || $name == SHA256SUMS || $name == SHA256SUMS.p7s ]] ||
        say "note: $(printf '%s' "$name" | visible) is not listed in SHA256SUMS and is not checked"
done
there() { [[ -z ${sums[$1]:-} || -f $dir/$1 ]]; }

# What the release must list, each once, by the names of scripts/lib.sh's list: one .buildinfo,
# whose name gives the version, the source archive and Qt's source.
one() { # <what> <glob>
    local found=() name
    for name in "${listed[@]}"; do
        # shellcheck disable=SC2053 # a glob
        [[ $name != $2 ]] || found+=("$name")
    done
    [[ ${#found[@]} -eq 1 ]] || fail "SHA256SUMS should list one $1 ($2): ${found[*]:-none}"
    printf '%s\n' "${found[0]}"
}
record_glob=$(release_files '*' '*' record)
buildinfo_name=$(one "build record" "$record_glob")
buildinfo=$dir/$buildinfo_name
version=${buildinfo_name#"${record_glob%%\**}"}
version=${version%"${record_glob##*\*}"}
[[ $version =~ $version_pattern ]] || fail "$buildinfo_name names no version"
# A field of the record (a multi-line one a line an entry), read as Debian's control files are.
field() { # <field> [<file>]
    release_py field "${2:-$buildinfo}" "$1"
}
if there "$buildinfo_name"; then
    [[ $(field Version) == "$version" ]] || fail "$buildinfo_name does not say Version: $version"
fi
archive_name=$(one "source archive" "$(release_files "$version" '*' archive)")
qt_source_name=$(one "Qt source package" "$(release_files "$version" '*' qt)")

# 2. The signature, against the fingerprints this checkout pins, and since when releases are
# signed.
pins=()
signed_since=
while read -r first rest; do
    [[ -n $first ]] || continue
    if [[ $first == signed-since ]]; then
        [[ $rest =~ $version_pattern ]] ||
            fail "$pins_file: signed-since names no version (<major>.<minor>.<patch>)"
        signed_since=$rest
        continue
    fi
    print=$(tr -d ':' <<<"$first" | tr 'A-F' 'a-f')
    [[ $print =~ ^[0-9a-f]{64}$ ]] ||
        fail "$pins_file: a line is neither a SHA-256 fingerprint nor signed-since <version>"
    pins+=("$print")
done < <(sed 's/#.*//' "$pins_file")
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
        if [[ -n $print ]] && printf '%s\n' "${pins[@]}" | grep -qxF "$print"; then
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
        visible <"$work/cms.log" | sed 's/^/    /' >&2
        fail "SHA256SUMS.p7s is not a valid signature of SHA256SUMS by a pinned certificate"
    }
    say "SHA256SUMS is signed by the publisher's certificate $signature ($pins_file)"
    checked+=("SHA256SUMS is signed by the publisher's certificate $signature")
elif [[ -n $signed_since ]] && dpkg --compare-versions "$version" ge "$signed_since"; then
    fail "SHA256SUMS.p7s is missing, but releases are signed since $signed_since ($pins_file):" \
        "$version without a signature is not the publisher's"
elif there "$buildinfo_name" && [[ $(field Signed) == true ]]; then
    fail "the .buildinfo says the release is signed, but SHA256SUMS.p7s is missing"
else
    say "UNSIGNED: this release has no signature; the checks below show that its files are what" \
        "the project's tag v$version gives, not that they come from the publisher"
    unchecked+=("who made SHA256SUMS: the release is unsigned, nothing ties it to the publisher")
fi

# 3. The anchor: the tag's source archive, and the record and Qt's source held against the tag.
tag=v$version
tag_commit=$(git rev-parse -q --verify "refs/tags/$tag^{commit}" 2>/dev/null) ||
    fail "this checkout has no tag $tag: run this from a clone of the project's repository with" \
        "its tags (git fetch --tags); without the tag, nothing anchors the release"
head_commit=$(git rev-parse HEAD)
[[ $head_commit == "$tag_commit" ]] ||
    say "note: this checkout is at $head_commit, not at $tag ($tag_commit): its scripts judge," \
        "the source is the tag's"
mkdir "$work/source"
build_archive=$work/source/$archive_name
source_archive "$tag_commit" "$version" >"$build_archive"
if ! there "$archive_name"; then
    unchecked+=("the source archive $archive_name: absent")
elif cmp -s "$dir/$archive_name" "$build_archive"; then
    say "$archive_name: the source archive of $tag ($tag_commit), byte for byte"
    checked+=("$archive_name is the source archive of $tag")
else
    # Another gzip compresses the same tar into other bytes; the tar itself must be the same.
    mkdir "$work/published"
    cp "$dir/$archive_name" "$work/published/"
    gzip -dc "$build_archive" >"$work/tag.tar"
    if gzip -dc "$work/published/$archive_name" 2>/dev/null |
        head -c $(($(stat -c %s "$work/tag.tar") + 1)) >"$work/published.tar" &&
        cmp -s "$work/published.tar" "$work/tag.tar"; then
        say "note: $archive_name is compressed by another gzip than here; its tar is that of $tag" \
            "($tag_commit): the same files, modes, times and commit"
        checked+=("$archive_name holds the source of $tag")
        build_archive=$work/published/$archive_name
    else
        fail "$archive_name is not the source of $tag ($tag_commit) in this checkout: the release" \
            "is not made from the project's tag; nothing of it is unpacked or built"
    fi
    rm -f "$work/tag.tar" "$work/published.tar"
fi
if there "$buildinfo_name"; then
    [[ $(field Commit) == "$tag_commit" ]] ||
        fail "$buildinfo_name records the commit '$(field Commit | visible)', not $tag's" \
            "$tag_commit"
fi
# Qt's source: the package the tag pins, its .dsc and exactly the files it lists; the rebuild
# takes its proven copy, beside the tag's source archive.
qt_input=''
if ! there "$qt_source_name"; then
    unchecked+=("Qt source $qt_source_name: absent")
else
    git show "$tag_commit:scripts/source-packages.sha256" >"$work/pins.sha256" 2>/dev/null ||
        fail "$tag pins no source packages (scripts/source-packages.sha256)"
    read -r _ pinned_dsc < <(pinned_source qtbase-opensource-src "$work/pins.sha256") ||
        fail "$tag pins no qtbase-opensource-src (above)"
    qt_input=$work/source/$qt_source_name
    mkdir "$work/check"
    cp "$dir/$qt_source_name" "$qt_input"
    if [[ $qt_source_name != "${pinned_dsc%.dsc}.tar" ]] ||
        ! check_pinned_source "$qt_input" qtbase-opensource-src "$work/check" \
            "$work/pins.sha256" 2>"$work/check.log"; then
        visible <"$work/check.log" | sed 's/^/    /' >&2
        fail "$qt_source_name is not the Qt source that $tag pins ($pinned_dsc and the files it" \
            "lists); nothing is built"
    fi
    say "$qt_source_name: the Qt source that $tag pins ($pinned_dsc)"
    checked+=("$qt_source_name is the Qt source that $tag pins")
fi

if ! $rebuild; then
    unchecked+=("that the packages are what the source gives: not rebuilt (run it without --no-rebuild)")
    say "checked:"
    printf '  %s\n' "${checked[@]}"
    say "not checked:"
    printf '  %s\n' "${unchecked[@]}"
    if [[ $signature == unsigned ]]; then
        say "PASS (unsigned, not rebuilt) of the checks above only: nothing ties these files to" \
            "the publisher"
    else
        say "PASS (signed by $signature, not rebuilt) of the checks above only"
    fi
    exit 0
fi
scripts/release-build.sh --check

# 4. A signed release's signatures, to be attached to the rebuilt files.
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
             /^>/ { sub(/^> /, ""); print "here:     " $0 }' | visible || true)
}
show_notes() { # <heading>
    [[ ${#tool_notes[@]} -gt 0 ]] || return 0
    say "$1"
    printf '  %s\n' "${tool_notes[@]}"
}

# Every file again, from the tag's source archive and Qt's pinned source, with Qt for Windows from
# this script's own cache.
GIFTBOARD_CACHE=$verify_cache GIFTBOARD_SIGN_ATTACH=$attach GIFTBOARD_QT_SOURCE=$qt_input \
    scripts/release-build.sh "$build_archive" "$work/rebuilt" || {
    predicted=$(GIFTBOARD_SIGN_ATTACH=$attach scripts/release-build.sh --tools)
    compare_tools package "$(field Installed-Build-Depends)" "$predicted"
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
            head -n 30 | visible | sed 's/^/    /' || true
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
recorded=$(field Checksums-Sha256 | sort) again=$(field Checksums-Sha256 "$rebuilt_info" | sort)
[[ $recorded == "$again" ]] || {
    differs "$buildinfo_name" "its checksums are not those of the rebuilt files:"
    diff <(printf '%s\n' "$recorded") <(printf '%s\n' "$again") | visible |
        sed -n 's/^[<>]/   &/p' || true
    record_same=false
}
$record_same && echo "$buildinfo_name: the same release (commit, time, signing, checksums)"
for name in Build-Origin Build-Distribution Build-Distribution-Version Build-Architecture \
    Build-Environment; do
    compare_tools "$name" "$(field "$name")" "$(field "$name" "$rebuilt_info")"
done
compare_tools package "$(field Installed-Build-Depends)" \
    "$(field Installed-Build-Depends "$rebuilt_info")"
compare_tools "Qt for Windows" "$(field Qt-For-Windows)" "$(field Qt-For-Windows "$rebuilt_info")"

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
        say "PASS (unsigned): giftboard $version is what the tag $tag ($tag_commit) gives;" \
            "nothing ties it to the publisher"
    else
        say "PASS: giftboard $version, signed by $signature, is what the tag $tag" \
            "($tag_commit) gives"
    fi
    exit 0
fi
show_notes "these tools differ from the .buildinfo and are the likely cause:"
keep=true
say "the rebuilt files are in $rebuilt"
say "FAIL: ${failed[*]}"
exit 1
