#!/usr/bin/env bash
# A release from the commit that is checked out, in one folder:
#
#   giftboard-<version>-win64.zip     the Windows program, unpack and start
#   giftboard-<version>-win64.exe     the Windows installer
#   giftboard_<version>_<arch>.deb    the Linux package
#   giftboard-<version>.tar.gz        the commit's source (git archive); the rest is built from it
#   giftboard-<version>.buildinfo     what built them: commit, time, every tool's version, checksums
#   RELEASE-NOTES.md                  the version's section of CHANGELOG.md, Chinese first
#   SHA256SUMS                        the SHA-256 checksums of all the above
#   (signed: SHA256SUMS.unsigned, the checksums a rebuild without the certificate gives, and
#   SHA256SUMS.p7s, the signature of SHA256SUMS)
#
#   scripts/release.sh [OUTDIR]       OUTDIR defaults to dist/; it must be empty or new
#
# Everything is checked before anything is written: a clean tree, one version in CMakeLists.txt,
# CHANGELOG.md and the metainfo, the tools, OUTDIR. The files are made in a folder beside OUTDIR,
# which becomes OUTDIR only once the set is complete: a release that fails leaves OUTDIR as it was.
# Nothing is installed here (scripts/install-deps.sh --release first). The version is the
# project's (CMakeLists.txt). Every time stamp is the commit's, and no path of this machine ends up
# in a file, so the same commit gives the same bytes wherever and whenever it is released
# (scripts/verify-release.sh checks that). With GIFTBOARD_SIGN_PFX set (README.md, "Signing"),
# the programs and the installer are signed.
set -euo pipefail

[[ $# -le 1 ]] || {
    echo "usage: $0 [OUTDIR]" >&2
    exit 2
}
out=${1:-dist}
fail() {
    echo "release: $*" >&2
    exit 1
}
if [[ -e $out ]]; then
    [[ -d $out && -z $(ls -A "$out") ]] || fail "$out is not an empty folder"
fi
parent=$(dirname "$out")
[[ -d $parent && -w $parent ]] || fail "cannot write in $parent"
parent=$(cd "$parent" && pwd)
out=$parent/$(basename "$out")
cd "$(dirname "$0")/.."

if [[ -n $(git status --porcelain) ]]; then
    git status --short >&2
    fail "the working tree has changes that are not committed (above); commit or stash them"
fi

started=$(date +%s)
commit=$(git rev-parse HEAD)
version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no project version in CMakeLists.txt"
date=$(sed -n "s/^## \[${version//./\\.}\] - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" \
    CHANGELOG.md)
[[ -n $date ]] || fail "CHANGELOG.md has no section \"## [$version] - <date>\""
grep -q "<release version=\"$version\" date=\"$date\"" data/*.metainfo.xml ||
    fail "the metainfo's newest release is not $version of $date, as CHANGELOG.md has it"
scripts/release-build.sh --check

# Beside OUTDIR, so that it becomes OUTDIR by a rename.
stage=$(mktemp -d "$parent/.$(basename "$out").partial.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# The source archive: git archive gives every member the commit's time and records the commit,
# gzip -n adds no time; the settings that would change the bytes are fixed here, whatever the
# user's git configuration says.
source=giftboard-$version.tar.gz
git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="giftboard-$version/" "$commit" | gzip -n -9 >"$stage/$source"
scripts/release-build.sh "$stage/$source" "$stage/release"

# An empty OUTDIR is replaced by the complete folder in one rename, as a new one is made.
chmod 755 "$stage/release"
mv -T "$stage/release" "$out"
echo "== Release $version in $out ($(($(date +%s) - started)) s)"
(cd "$out" && ls -l && cat SHA256SUMS)
