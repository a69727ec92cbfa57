#!/usr/bin/env bash
# A stand-in for scripts/release-build.sh in the release scripts' tests: a release's files and
# record from a source archive in a moment, in the same form. Like the real one, it runs the
# archive's own scripts/windows-qt.sh, when the archive has it. Each call appends its arguments,
# GIFTBOARD_QT_SOURCE and GIFTBOARD_CACHE to STANDIN_LOG. STANDIN_TOOLS and STANDIN_DEBIAN are the
# tool versions and the Debian release it records, STANDIN_DEB_EXTRA changes the .deb's bytes;
# STANDIN_BLOCK makes a build start a child, write "<its pid> <child's pid>" to that file and wait;
# STANDIN_TAKE names a file the build creates (something taking OUTDIR's name meanwhile).
set -euo pipefail
echo "$* qt=${GIFTBOARD_QT_SOURCE:-} cache=${GIFTBOARD_CACHE:-}" >>"${STANDIN_LOG:-/dev/null}"
tools=${STANDIN_TOOLS:-cmake (= 3.25.1-1)}
case $1 in
--check) exit 0 ;;
--tools)
    printf '%s\n' "$tools"
    exit 0
    ;;
esac
archive=$1 out=$2
if [[ -n ${STANDIN_BLOCK:-} ]]; then
    sleep 600 &
    echo "$$ $!" >"$STANDIN_BLOCK.new"
    mv "$STANDIN_BLOCK.new" "$STANDIN_BLOCK"
    wait
fi
[[ -z ${STANDIN_TAKE:-} ]] || echo taken >"$STANDIN_TAKE"
read -r commit epoch top < <(python3 -c 'import sys, tarfile
a = tarfile.open(sys.argv[1]); f = a.next()
print(a.pax_headers["comment"], f.mtime, f.name.split("/")[0])' "$archive")
version=${top#giftboard-}
mkdir "$out"
unpacked=$(mktemp -d)
tar -xzf "$archive" -C "$unpacked"
if [[ -f $unpacked/$top/scripts/windows-qt.sh ]]; then
    bash "$unpacked/$top/scripts/windows-qt.sh" --source >/dev/null
fi
rm -rf "$unpacked"
echo "zip $commit" >"$out/giftboard-$version-win64.zip"
echo "exe $commit" >"$out/giftboard-$version-win64.exe"
echo "deb $commit${STANDIN_DEB_EXTRA:-}" >"$out/giftboard_${version}_amd64.deb"
cp "$archive" "$out/"
if [[ -n ${GIFTBOARD_QT_SOURCE:-} ]]; then
    cp "$GIFTBOARD_QT_SOURCE" "$out/"
else
    echo "qt source" >"$out/qtbase-opensource-src_5.15.8+dfsg-11+deb12u3.tar"
fi
echo "notes $version" >"$out/RELEASE-NOTES.md"
files=$(cd "$out" && ls)
{
    echo "Format: 1.0"
    echo "Source: giftboard"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $epoch"
    echo "Build-Distribution-Version: ${STANDIN_DEBIAN:-12.8}"
    echo "Signed: false"
    echo "Installed-Build-Depends:"
    printf '%s\n' "$tools" | sed 's/^/ /; $!s/$/,/'
    echo "Qt-For-Windows:"
    echo " qtbase-opensource-src 5.15.8+dfsg-11+deb12u3"
    echo "Checksums-Sha256:"
    for f in $files; do
        echo " $(sha256sum <"$out/$f" | cut -d' ' -f1) $(stat -c %s "$out/$f") $f"
    done
} >"$out/giftboard-$version.buildinfo"
# shellcheck disable=SC2086 # plain names
(cd "$out" && sha256sum $files "giftboard-$version.buildinfo" >SHA256SUMS)
