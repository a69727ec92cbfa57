#!/usr/bin/env bash
# Makes the release of the checked-out commit into OUTDIR (default dist/, new or empty) and tags it
# v<version>; what it makes and guarantees: docs/releases.md.
#   scripts/release.sh [OUTDIR]
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[[ $# -le 1 ]] || {
    echo "usage: $0 [OUTDIR]" >&2
    exit 2
}
out=${1:-dist}
out=${out%/}
[[ -n $out && $(basename "$out") != . && $(basename "$out") != .. ]] ||
    fail "OUTDIR must name a folder"
# The finished set becomes OUTDIR by a rename in its parent: OUTDIR must be something a rename
# replaces, that is new or an empty folder (not a link to one) on the parent's file system.
parent=$(dirname "$out")
[[ -d $parent && -w $parent ]] || fail "cannot write in $parent"
parent=$(cd "$parent" && pwd -P)
out=$parent/$(basename "$out")
if [[ -L $out ]]; then
    fail "$out is a symbolic link; give the folder itself, or a new name"
elif [[ -e $out ]]; then
    [[ -d $out ]] || fail "$out is not a folder"
    [[ -z $(ls -A "$out") ]] || fail "$out is not empty"
    [[ $(stat -c %d "$out") == "$(stat -c %d "$parent")" ]] ||
        fail "$out is on another file system than $parent (a mount point?), where the" \
            "release is made; give a new folder there, or a folder inside it"
fi
cd "$lib_root"

if [[ -n $(git status --porcelain) ]]; then
    git status --short >&2
    fail "the working tree has changes that are not committed (above); commit or stash them"
fi

started=$(date +%s)
commit=$(git rev-parse HEAD)
read -r version _ < <(release_py version .) || exit 1
# The tag v<version> is what scripts/verify-release.sh makes the source from: one commit a version.
tag=v$version
tagged=$(git rev-parse -q --verify "refs/tags/$tag^{commit}") || tagged=
[[ -z $tagged || $tagged == "$commit" ]] ||
    fail "the tag $tag names commit $tagged, not $commit (checked out): one commit a version"
scripts/release-build.sh --check

# Beside OUTDIR, so that it becomes OUTDIR by a rename.
stage=$(mktemp -d "$parent/.$(basename "$out").partial.XXXXXX")
keep_stage=false
builder=
trap '$keep_stage || rm -rf "$stage"' EXIT
# A signal stops the whole build: release-build.sh runs in a process group of its own (set -m),
# which gets the signal, and is waited for before the staging folder goes.
stop() { # <status>
    trap - HUP INT TERM
    if [[ -n $builder ]]; then
        kill -TERM -- "-$builder" 2>/dev/null || true
        wait "$builder" 2>/dev/null || true
    fi
    echo "release: stopped; $out is as it was" >&2
    exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM

# The source archive, which verify-release.sh makes again from the tag.
source=$(release_files "$version" - archive)
source_archive "$commit" "$version" >"$stage/$source"
set -m
scripts/release-build.sh "$stage/$source" "$stage/release" &
builder=$!
set +m
wait "$builder" || fail "the build failed (above)"
builder=

# An empty OUTDIR is replaced by the complete folder in one rename, as a new one is made.
chmod 755 "$stage/release"
if ! mv -T "$stage/release" "$out"; then
    keep_stage=true
    fail "could not rename the finished release to $out; it is complete in $stage/release"
fi
[[ -n $tagged ]] || git tag "$tag" "$commit" ||
    fail "the release is complete in $out, but tagging $commit $tag failed (above)"
echo "== Release $version in $out ($(($(date +%s) - started)) s), tagged $tag: git push origin $tag"
(cd "$out" && ls -l && cat SHA256SUMS)
