#!/usr/bin/env bash
# shellcheck disable=SC2016 # the conditions are evaluated by check
# scripts/release.sh keeps what it cannot lose, with a stand-in build (release-build-standin.sh) in
# a repository of its own: OUTDIRs a rename cannot replace (a symbolic link to an empty folder, a
# file, a folder with files) are refused before anything is built; a rename that fails keeps the
# finished set and says where; SIGHUP, SIGINT and SIGTERM to the release's process group in the
# middle of the build (a closed terminal, Ctrl+C, kill) stop the build, which runs in a group of
# its own, and the process it started, and leave OUTDIR as it was.
#
#   outdir.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_outdir "$1"

repo=$t/repo
copy_scripts "$repo" release.sh
cp "$source/tests/packaging/release/release-build-standin.sh" "$repo/scripts/release-build.sh"
version_files "$repo"
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" -c user.name=t -c user.email=t@t.invalid commit -qm release

# release <case> <OUTDIR> [<environment>...]: its output and status; the build's calls logged.
release() {
    local case=$1 out=$2
    shift 2
    set +e
    env STANDIN_LOG="$t/$case.calls" "$@" "$repo/scripts/release.sh" "$out" >"$t/$case.out" 2>&1
    echo $? >"$t/$case.status"
    set -e
    sed "s/^/    [$case] /" "$t/$case.out"
}
built() { [[ -f $t/$1.calls ]] && grep -q "tar.gz" "$t/$1.calls"; }
partial_left() { compgen -G "$t/out/.*.partial.*" >/dev/null; }
mkdir "$t/out"

# Refused before the build, OUTDIR untouched.
mkdir "$t/out/empty" "$t/out/full"
ln -s empty "$t/out/link"
echo file >"$t/out/file"
echo kept >"$t/out/full/kept"
for case in "link:symbolic link" "file:is not a folder" "full:is not empty"; do
    name=${case%%:*}
    release "$name" "$t/out/$name"
    check "$name: refused" status "$name" 1
    check "$name: said" has "$t/$name.out" "${case#*:}"
    check "$name: nothing built" eval "! built $name"
done
check "the link still leads to an empty folder" \
    eval '[[ -L $t/out/link && -z $(ls -A "$t/out/empty") ]]'
check "the full folder as it was" eval '[[ $(ls -A "$t/out/full") == kept ]]'

# A new OUTDIR and an empty one: the release, complete.
release new "$t/out/new"
check "new folder: made" status new 0
check "new folder: complete" eval '[[ -f $t/out/new/SHA256SUMS ]]'
release empty "$t/out/empty"
check "empty folder: made" status empty 0
check "empty folder: complete" eval '[[ -f $t/out/empty/SHA256SUMS && ! -L $t/out/empty ]]'

# Something takes OUTDIR's name during the build: the finished set stays where it was made.
release taken "$t/out/taken" STANDIN_TAKE="$t/out/taken"
check "taken: fails" status taken 1
stage=$(sed -n 's/.*it is complete in \(.*\)$/\1/p' "$t/taken.out")
check "taken: says where the release is" eval '[[ -n $stage && -f $stage/SHA256SUMS ]]'
[[ $stage != "$t"/out/.taken.partial.*/release ]] || rm -rf "${stage%/release}"
rm -f "$t/out/taken"

# A signal in the middle of the build: the build and its child stop, OUTDIR stays as it was.
alive() { [[ -e /proc/$1 && $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
for signal in HUP INT TERM; do
    case=signal-$signal
    rm -f "$t/$case.pids"
    # Job control: the release leads a process group, which gets the signal as from a terminal.
    set -m
    STANDIN_BLOCK=$t/$case.pids STANDIN_LOG=$t/$case.calls \
        "$repo/scripts/release.sh" "$t/out/$case" >"$t/$case.out" 2>&1 &
    release_pid=$!
    set +m
    # The build has started once the stand-in has written its pids.
    until [[ -f $t/$case.pids ]] || ! alive "$release_pid"; do sleep 0.05; done
    read -r build_pid child_pid <"$t/$case.pids" || build_pid=0 child_pid=0
    kill "-$signal" -- "-$release_pid"
    set +e
    wait "$release_pid"
    code=$?
    set -e
    sed "s/^/    [$case] /" "$t/$case.out"
    check "$signal: the release stops with its status" eval "[[ $code -ne 0 ]]"
    # The build was waited for; its child got the signal with it and is on its way out.
    for ((i = 0; i < 200; i++)); do
        alive "$child_pid" || break
        sleep 0.05
    done
    check "$signal: the build has stopped" eval "! alive $build_pid"
    check "$signal: its child has stopped" eval "! alive $child_pid"
    check "$signal: OUTDIR as it was (none)" eval "[[ ! -e $t/out/$case ]]"
    check "$signal: no staging folder left" eval '! partial_left'
    kill "$build_pid" "$child_pid" 2>/dev/null || true
done

report_end
