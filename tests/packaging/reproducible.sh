#!/usr/bin/env bash
# The same commit gives the same bytes: builds what ships (a configure, build and package preset
# of one name, as scripts/release.sh runs them) from a copy of the source, and compares the
# program and the packages byte for byte with those of a first build: the build under test, or,
# without one, a build of another copy. The second copy lies at a path of another length, its
# files have the time of the copy rather than of the checkout, and it is built under another time
# zone, language and umask than the first (UTC, C.UTF-8 and 022 where this script makes the first).
# A difference fails with the names of the files that differ, of the archive members that differ
# within them, and diffoscope's first lines where it is installed. The programs must not name the
# folders they were built in, nor the user's home or Qt's folder.
#
#   reproducible.sh <source> <work> <preset> <first build>|- <file>... -- <configure args>...
#
# Each <file> is a path relative to the build folders (the preset's binary folder in a copy);
# globs allowed. <work> holds the copies and is removed when everything is the same.
set -euo pipefail

[[ $# -ge 6 ]] || {
    echo "usage: $0 <source> <work> <preset> <first build>|- <file>... -- <args>..." >&2
    exit 2
}
source=$1 work=$2 preset=$3 first=$4
shift 4
files=()
while [[ $# -gt 0 && $1 != -- ]]; do
    files+=("$1")
    shift
done
shift
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}
[[ -n ${SOURCE_DATE_EPOCH:-} ]] || {
    echo "FAIL: no SOURCE_DATE_EPOCH: a copy of the source has no commit to take it from"
    exit 1
}
locale -a 2>/dev/null | grep -qx 'zh_CN.utf8' || {
    echo "FAIL: the second build runs in zh_CN.UTF-8, which is missing" \
        "(scripts/install-deps.sh --test)"
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
# The source without build folders, version control or fetched tools; the copy's files get the
# time of copying (tar -m), as a fresh checkout's would.
copy() { # <destination>
    mkdir -p "$1"
    tar -C "$source" --anchored --exclude=./.git --exclude='./build*' --exclude=./dist \
        --exclude=./tools/artwork/node_modules --exclude=./.cache -cf - . | tar -C "$1" -xmf -
}
# Configure, build and pack the preset in a copy, in the environment given.
build() { # <copy> <log> <umask> <environment>...
    local tree=$1 log=$2 mask=$3
    shift 3
    local started=$SECONDS
    (
        cd "$tree"
        umask "$mask"
        env "$@" "$cmake" --preset "$preset" "${configure_args[@]}" &&
            env "$@" "$cmake" --build --preset "$preset" &&
            env "$@" "$cpack" --preset "$preset"
    ) >"$log" 2>&1 || {
        tail -n 40 "$log"
        echo "FAIL: the build in $tree"
        exit 1
    }
    echo "built $preset in $tree ($*, umask $mask): $((SECONDS - started)) s"
}
configure_args=("$@")

if [[ $first == - ]]; then
    copy "$work/a"
    build "$work/a" "$work/a.log" 022 TZ=UTC LC_ALL=C.UTF-8 LANGUAGE=
    first=$work/a/build-$preset
    first_source=$work/a
else
    first_source=$source
fi
# Another length than the first build's source folder.
second_source=$work/second-copy
while [[ ${#second_source} -eq ${#first_source} ]]; do second_source+=_; done
copy "$second_source"
# Thirteen hours and three quarters east of UTC; a POSIX zone, so that no zone data is needed.
build "$second_source" "$work/second.log" 077 TZ=ZZZ-13:45 LC_ALL=zh_CN.UTF-8 LANGUAGE=zh_CN
second=$second_source/build-$preset
[[ -d $second ]] || {
    echo "FAIL: the preset $preset does not build into build-$preset"
    exit 1
}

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
# Nor may a program name a folder of the machine that built it: source, build, home, Qt.
for pair in "$first_source:$first" "$second_source:$second"; do
    tree=${pair%%:*} build=${pair#*:}
    for program in "$build/src/giftboard" "$build/src/giftboard.exe"; do
        [[ -f $program ]] || continue
        for folder in "$tree" "$build" "${GIFTBOARD_QT_WIN:-}" "${HOME:-}"; do
            [[ ${#folder} -gt 1 ]] || continue
            if { strings -a "$program" && strings -a -e l "$program"; } | grep -qF "$folder"; then
                echo "FAIL: $program names $folder:"
                { strings -a "$program" && strings -a -e l "$program"; } | grep -F "$folder" |
                    head -n 5
                failures=$((failures + 1))
            else
                echo "PASS: $program does not name $folder"
            fi
        done
    done
done

[[ $failures -eq 0 ]] || {
    echo "$failures difference(s) between $first and $second; the copies stay in $work"
    exit 1
}
rm -rf "$work"
echo "all the same"
