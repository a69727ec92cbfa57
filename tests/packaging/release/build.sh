#!/usr/bin/env bash
# shellcheck disable=SC2016 # the conditions are evaluated by check, the scripts by bash
# scripts/release-build.sh itself, from a stand-in source archive whose builds take a moment (its
# CMake presets write the packages, its scripts/windows-qt.sh names a Qt): the release is gathered
# beside OUT, on OUT's file system while the work folder is on another, so that its last step is a
# rename; a name taken meanwhile keeps the finished set and says where; Qt's source is published,
# listed in SHA256SUMS, the record and the notes; and a package of the record that dpkg still
# knows but that is not installed (state "rc") stops the record with its name. Exit 77 (skipped)
# where the release's tools are not installed.
#
#   build.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_build "$1"
work=$t/work
# The work folder on another file system than OUT, as a tmpfs /tmp would be.
if [[ -d /dev/shm && -w /dev/shm && $(stat -c %d /dev/shm) != "$(stat -c %d "$t")" ]]; then
    work=$(mktemp -d /dev/shm/release-build-test.XXXXXX)
fi
trap 'rm -rf "$t" "$work"' EXIT
build=$source/scripts/release-build.sh

# The stand-in source. Its windows-qt.sh runs in the middle of the build: it writes what is beside
# OUT then (device and name) to $t/during, and takes OUT's name when $t/take names it.
src=$t/src
mkdir -p "$src/scripts" "$t/out" "$work"
cat >"$src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(giftboard VERSION 1.2.3 LANGUAGES NONE)
foreach(file IN LISTS STANDIN_FILES)
    file(WRITE "${CMAKE_BINARY_DIR}/${file}" "${file}\n")
endforeach()
EOF
cat >"$src/CMakePresets.json" <<'EOF'
{
    "version": 6,
    "configurePresets": [
        {"name": "release", "generator": "Ninja", "binaryDir": "${sourceDir}/build-release",
         "cacheVariables": {"STANDIN_FILES": "giftboard_1.2.3_amd64.deb"}},
        {"name": "windows-release", "generator": "Ninja",
         "binaryDir": "${sourceDir}/build-windows-release",
         "cacheVariables": {"STANDIN_FILES": "giftboard-1.2.3-win64.zip;giftboard-1.2.3-win64.exe"}}
    ],
    "workflowPresets": [
        {"name": "release-deb", "steps": [{"type": "configure", "name": "release"}]},
        {"name": "windows-release", "steps": [{"type": "configure", "name": "windows-release"}]}
    ]
}
EOF
version_files "$src"
cat >"$src/scripts/windows-qt.sh" <<EOF
#!/bin/bash
set -euo pipefail
case \$1 in
--no-install)
    mkdir -p "\$TMPDIR/qt"
    echo "qtbase-opensource-src 5.15.8+dfsg-11+deb12u3" >"\$TMPDIR/qt/giftboard-qt.buildinfo"
    echo "\$TMPDIR/qt"
    ;;
--source)
    stat -c '%d %n' "$t/out" "$t"/out/.*.partial.* >"$t/during" 2>/dev/null || true
    [[ ! -f $t/take ]] || echo taken >"\$(cat "$t/take")"
    echo qt >"\$TMPDIR/qtbase-opensource-src_5.15.8+dfsg-11+deb12u3.tar"
    echo "\$TMPDIR/qtbase-opensource-src_5.15.8+dfsg-11+deb12u3.tar"
    ;;
esac
EOF
chmod +x "$src/scripts/windows-qt.sh"
git -C "$src" init -q
git -C "$src" add -A
git -C "$src" -c user.name=t -c user.email=t@t.invalid commit -qm stand-in
git -C "$src" archive --format=tar --prefix=giftboard-1.2.3/ HEAD | gzip -n >"$t/source.tar.gz"

# release <case> <OUT>: its output and status.
release() {
    set +e
    GIFTBOARD_RELEASE_TMP=$work GIFTBOARD_CACHE=$t/cache "$build" "$t/source.tar.gz" "$2" \
        >"$t/$1.out" 2>&1
    echo $? >"$t/$1.status"
    set -e
    sed "s/^/    [$1] /" "$t/$1.out"
}
complete() { (cd "$1" && sha256sum --quiet -c SHA256SUMS && [[ -f giftboard-1.2.3.buildinfo ]]); }
partial_left() { compgen -G "$t/out/.*.partial.*" >/dev/null; }

release new "$t/out/new"
if [[ $(cat "$t/new.status") -ne 0 ]] && ! "$build" --check >/dev/null 2>&1; then
    echo "SKIP: release_build: the release's tools are not installed (above)"
    exit 77
fi
[[ $work == "$t/work" ]] || pass "the work folder ($work) is on another file system than OUT"
check "new: made" test "$(cat "$t/new.status")" -eq 0
check "new: complete" complete "$t/out/new"
sed 's/^/    [new, during the build] /' "$t/during"
read -r parent_device _ <"$t/during" || parent_device=none
check "new: gathered beside OUT, on its file system" \
    awk -v d="$parent_device" -v p="$t/out/.new.partial." \
    'NR > 1 && $1 == d && index($2, p) == 1 { found = 1 } END { exit !found }' "$t/during"
check "new: nothing left beside OUT" eval '! partial_left'
check "new: no work folder left" eval '[[ -z $(ls -A "$work") ]]'
qt=qtbase-opensource-src_5.15.8+dfsg-11+deb12u3.tar
for listing in SHA256SUMS giftboard-1.2.3.buildinfo RELEASE-NOTES.md; do
    check "new: $listing names Qt's source" grep -qF "$qt" "$t/out/new/$listing"
done

# Something takes OUT's name during the build: the rename fails, the finished set stays.
echo "$t/out/taken" >"$t/take"
release taken "$t/out/taken"
rm "$t/take"
check "taken: fails" test "$(cat "$t/taken.status")" -eq 1
finished=$(sed -n 's/.*it is complete in \(.*\)$/\1/p' "$t/taken.out")
check "taken: says where the release is" eval '[[ -n $finished && -d $finished ]]'
check "taken: and it is complete there" complete "$finished"

# A package of the record in dpkg's state "rc" (removed, its configuration kept): dpkg's status
# as this machine has it but for that, seen by release-build.sh alone (a mount namespace).
if unshare -rm true 2>/dev/null; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /^Package: nsis-common\n/ {
            sub(/\nStatus: install ok installed\n/, "\nStatus: deinstall ok config-files\n")
        }
        { print }' /var/lib/dpkg/status >"$t/status"
    ! cmp -s /var/lib/dpkg/status "$t/status" || fatal "rc: nsis-common is not installed"
    set +e
    unshare -rm bash -c 'mount --bind "$1" /var/lib/dpkg/status && exec "$2" --tools' - \
        "$t/status" "$build" >"$t/rc.out" 2>&1
    code=$?
    set -e
    sed 's/^/    [rc] /' "$t/rc.out"
    check "rc: stops the record" test "$code" -ne 0
    check "rc: and names the package" \
        grep -qF "nsis-common is not installed (dpkg state rc)" "$t/rc.out"
else
    skip "rc: no mount namespace here (unshare -rm) to show dpkg another status"
fi

report_end
