#!/usr/bin/env bash
# The same commit gives the same bytes: builds the program a second time, in another folder, with
# the build's own settings (tests left out, which the program does not depend on), packs it, and
# compares the program and the packages with those of the build under test, byte for byte. A
# difference fails with the names of the files that differ, of the archive members that differ
# within them, and diffoscope's account of the first lines where it is installed. The program
# must not name the folders it was built in, nor the user's home or Qt's folder.
#
#   reproducible.sh <source> <build> <second build> <generators> <file>... -- <configure args>...
#
# Each <file> is a path relative to both build folders; globs allowed.
set -euo pipefail

[[ $# -ge 6 ]] || {
    echo "usage: $0 <source> <build> <second build> <generators> <file>... -- <args>..." >&2
    exit 2
}
source=$1 first=$2 second=$3 generators=$4
shift 4
files=()
while [[ $# -gt 0 && $1 != -- ]]; do
    files+=("$1")
    shift
done
shift
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}

rm -rf "$second"
mkdir -p "$second"
log=$second/steps.log
started=$(date +%s)
{
    "$cmake" -S "$source" -B "$second" -DBUILD_TESTING=OFF "$@" &&
        "$cmake" --build "$second" --target giftboard &&
        LC_ALL=C.UTF-8 "$cpack" --config "$second/CPackConfig.cmake" -G "$generators" -B "$second"
} >"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "FAIL: the second build"
    exit 1
}
echo "second build and packages: $(($(date +%s) - started)) s, in $second"

# Archive members that differ, by name and checksum (ZIP: CRC, time, mode; .deb: the data).
members() {
    case $1 in
    *.zip) zipinfo -v "$1" | grep -E '^Central directory entry|^  [^ ].*:' |
        grep -vE 'offset|extra field|Central directory entry #' ;;
    *.deb) dpkg-deb --info "$1" && dpkg-deb --fsys-tarfile "$1" | tar -tvv --full-time ;;
    esac
}

failures=0
for pattern in "${files[@]}"; do
    # shellcheck disable=SC2206 # a glob
    found=("$first"/$pattern)
    [[ -f ${found[0]} ]] || {
        echo "FAIL: no $pattern in $first"
        failures=$((failures + 1))
        continue
    }
    for a in "${found[@]}"; do
        name=${a#"$first"/}
        b=$second/$name
        if cmp -s "$a" "$b"; then
            echo "PASS: $name is the same, $(sha256sum <"$a" | cut -c1-16)…"
            continue
        fi
        failures=$((failures + 1))
        echo "FAIL: $name differs: $(cmp "$a" "$b" 2>&1 | head -n 1)"
        if [[ $name == *.zip || $name == *.deb ]]; then
            diff <(members "$a") <(members "$b") | head -n 40 || true
        fi
        if command -v diffoscope >/dev/null; then
            timeout 120 diffoscope --no-progress "$a" "$b" 2>/dev/null | head -n 60 || true
        fi
    done
done
# Nor may the program name a folder of the machine that built it: source, build, home, Qt.
for program in "$first/src/giftboard" "$first/src/giftboard.exe"; do
    [[ -f $program ]] || continue
    for folder in "$source" "$first" "${GIFTBOARD_QT_WIN:-}" "${HOME:-}"; do
        [[ ${#folder} -gt 1 ]] || continue
        if { strings -a "$program" && strings -a -e l "$program"; } | grep -qF "$folder"; then
            echo "FAIL: ${program#"$first"/} names $folder:"
            { strings -a "$program" && strings -a -e l "$program"; } | grep -F "$folder" | head -n 5
            failures=$((failures + 1))
        else
            echo "PASS: ${program#"$first"/} does not name $folder"
        fi
    done
done

[[ $failures -eq 0 ]] || {
    echo "$failures file(s) differ between $first and $second"
    exit 1
}
rm -rf "$second"
echo "all the same"
