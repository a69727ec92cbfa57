#!/usr/bin/env bash
# A release from the commit that is checked out, in one folder:
#
#   giftboard-<version>-win64.zip     the Windows program, unpack and start
#   giftboard-<version>-win64.exe     the Windows installer
#   giftboard_<version>_<arch>.deb    the Linux package
#   giftboard-<version>.tar.gz        the commit's source (git archive); the rest is built from it
#   SHA256SUMS                        their SHA-256 checksums (sha256sum -c SHA256SUMS)
#   RELEASE-NOTES.md                  the version's section of CHANGELOG.md, Chinese first
#
#   scripts/release.sh [OUTDIR]       OUTDIR defaults to dist/; it must be empty or new
#
# The version is the project's (CMakeLists.txt). Every time stamp is the commit's, and no path of
# this machine ends up in a file, so the same commit gives the same bytes wherever and whenever it
# is released. With GIFTBOARD_SIGN_PFX set (README.md, "Signing"), the programs and the installer
# are signed and the checksums are those of the signed files. A tree with changes that are not
# committed is refused: the release would not be the commit's.
set -euo pipefail

out=${1:-dist}
[[ $# -le 1 ]] || {
    echo "usage: $0 [OUTDIR]" >&2
    exit 2
}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."

fail() {
    echo "release: $*" >&2
    exit 1
}
if [[ -n $(git status --porcelain) ]]; then
    git status --short >&2
    fail "the working tree has changes that are not committed (above); commit or stash them"
fi
[[ -z $(ls -A "$out") ]] || fail "$out is not empty"

started=$(date +%s)
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
# The ZIP stores local times; the Chinese file names need a UTF-8 locale.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no project version in CMakeLists.txt"
echo "== giftboard $version from $commit ($(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ))"

# The notes: the version's section of the changelog, up to the next version's heading.
date=$(sed -n "s/^## \[${version//./\\.}\] - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" \
    CHANGELOG.md)
[[ -n $date ]] || fail "CHANGELOG.md has no section \"## [$version] - <date>\""
notes=$(awk -v heading="## [$version] - $date" '/^## \[/ { on = $0 == heading; next } on' \
    CHANGELOG.md)
grep -q "<release version=\"$version\" date=\"$date\"" data/*.metainfo.xml ||
    fail "the metainfo's newest release is not $version of $date, as CHANGELOG.md has it"

work=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-release.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source archive: git archive gives every member the commit's time, gzip -n adds none; the
# settings that would change the bytes are fixed here, whatever the user's git configuration says.
source=giftboard-$version.tar.gz
git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="giftboard-$version/" "$commit" | gzip -n -9 >"$out/$source"
tar -xzf "$out/$source" -C "$work"
src=$work/giftboard-$version

scripts/install-deps.sh --windows
GIFTBOARD_QT_WIN=$(scripts/windows-qt.sh | tail -n 1)
export GIFTBOARD_QT_WIN

# Both builds from the source archive, as anyone who downloads it would build them.
echo "== Linux: the .deb"
(cd "$src" && cmake --workflow --preset release-deb) >"$work/linux.log" 2>&1 || {
    tail -n 40 "$work/linux.log"
    fail "the Linux build failed"
}
echo "== Windows: the ZIP and the installer"
(cd "$src" && cmake --workflow --preset windows-release) >"$work/windows.log" 2>&1 || {
    tail -n 40 "$work/windows.log"
    fail "the Windows build failed"
}
grep -h "^-- Signing" "$work/windows.log" || true

files=("giftboard-$version-win64.zip" "giftboard-$version-win64.exe")
cp "$src/build-windows-release/${files[0]}" "$src/build-windows-release/${files[1]}" "$out/"
debs=("$src"/build-release/giftboard_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb of $version: ${debs[*]}"
cp "${debs[0]}" "$out/"
files+=("$(basename "${debs[0]}")" "$source")

{
    echo "# 青禾陌陌主播计数器 $version · giftboard $version"
    echo
    echo "$date · $commit"
    echo "$notes"
    echo
    echo "## 下载 · Downloads"
    echo
    echo "| 文件 · File | SHA-256 |"
    echo "|---|---|"
    for f in "${files[@]}"; do
        echo "| \`$f\` | \`$(sha256sum "$out/$f" | cut -d' ' -f1)\` |"
    done
    echo
    echo "在 Windows 上核对下载的文件：在文件所在的文件夹里打开命令提示符，运行"
    echo "\`certutil -hashfile ${files[1]} SHA256\`（或在 PowerShell 里运行"
    echo "\`Get-FileHash ${files[1]}\`），所得的值应与上表及 \`SHA256SUMS\` 中的一致。"
    echo
    echo "To check a download on Windows, run \`certutil -hashfile ${files[1]} SHA256\` (or"
    echo "\`Get-FileHash ${files[1]}\` in PowerShell) in its folder: the value must be the one"
    echo "above and in \`SHA256SUMS\`. On Linux: \`sha256sum -c SHA256SUMS\`."
} >"$out/RELEASE-NOTES.md"
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)

echo "== Release $version in $out ($(($(date +%s) - started)) s)"
(cd "$out" && ls -l && cat SHA256SUMS)
