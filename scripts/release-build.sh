#!/usr/bin/env bash
# Builds a release's files from its source archive alone, as scripts/release.sh makes them and
# scripts/verify-release.sh makes them again: the commit and its time come from the archive (git
# archive records the commit, and gives every member the commit's time), nothing from a checkout.
#
#   scripts/release-build.sh ARCHIVE OUT   the release's files into the folder OUT, which is new
#   scripts/release-build.sh --check       fail, naming what to install, unless everything is there
#   scripts/release-build.sh --tools       the "package (= version)" lines of the .buildinfo
#
# OUT receives, for version V: giftboard-V-win64.zip, giftboard-V-win64.exe, giftboard_V_amd64.deb,
# the archive itself, giftboard-V.buildinfo (what built them), RELEASE-NOTES.md and SHA256SUMS
# over all of them. Signed (GIFTBOARD_SIGN_PFX, README.md "Signing"): the programs and the
# installer are signed, SHA256SUMS.unsigned holds what the same build gives unsigned, and
# SHA256SUMS.p7s is a detached CMS signature of SHA256SUMS made with the same certificate. With
# GIFTBOARD_SIGN_ATTACH naming a folder of signatures taken from a published release (by
# verify-release.sh), those are attached instead of signing, which gives the published bytes when
# the build gives the published unsigned ones.
#
# Nothing is installed here; the caller installs first (scripts/install-deps.sh --release).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "release: $*" >&2
    exit 1
}

# What shapes the bytes: the package of each tool the builds run, found from the tool itself so
# that a compiler of another major version is named as what it is, and the packages whose files
# the builds read (headers, libraries, Qt's tools and translations, NSIS' stubs and plug-ins).
tool_files() {
    local cc
    for cc in g++ x86_64-w64-mingw32-g++-posix; do
        command -v "$cc" >/dev/null || continue
        readlink -f "$(command -v "$cc")"
        "$cc" -print-prog-name=cc1plus
        "$cc" -print-prog-name=collect2
        "$cc" -print-libgcc-file-name
        "$cc" -print-file-name=libstdc++.a
    done
    command -v x86_64-w64-mingw32-gcc-posix >/dev/null &&
        readlink -f "$(command -v x86_64-w64-mingw32-gcc-posix)"
    local tool
    for tool in x86_64-linux-gnu-ld.bfd x86_64-linux-gnu-as x86_64-linux-gnu-strip \
        x86_64-w64-mingw32-ld x86_64-w64-mingw32-as x86_64-w64-mingw32-strip \
        x86_64-w64-mingw32-windres; do
        command -v "$tool" >/dev/null && readlink -f "$(command -v "$tool")"
    done
    return 0
}
named_packages=(
    # The Linux program's Qt: headers and moc, uic, rcc; the libraries it links, whose versions
    # dpkg-shlibdeps writes into the .deb's dependencies; Qt's own Chinese texts, in both programs.
    qtbase5-dev qtbase5-dev-tools libqt5core5a libqt5gui5 libqt5widgets5 qttranslations5-l10n
    libc6-dev libc6 libstdc++6 libgcc-s1
    # The Windows runtime: mingw-w64's headers, import libraries and start files.
    mingw-w64-x86-64-dev mingw-w64-common
    # The build and the packages: CMake (cpack, libarchive), Ninja, dpkg-deb and dpkg-shlibdeps,
    # the NSIS compiler and its stubs and plug-ins.
    cmake cmake-data libarchive13 ninja-build dpkg dpkg-dev nsis nsis-common
    # Compression and archives: the .deb's xz (liblzma), the ZIP's deflate (Python's zipfile on
    # zlib), the source archive (git archive, gzip).
    xz-utils liblzma5 zlib1g gzip git python3.11-minimal libpython3.11-minimal
    libpython3.11-stdlib
)
# "package (= version)" for every package above, sorted; a package that is missing fails.
tools() {
    local files packages=("${named_packages[@]}")
    mapfile -t files < <(tool_files)
    [[ ${#files[@]} -gt 0 ]] &&
        mapfile -t -O "${#packages[@]}" packages < <(dpkg -S "${files[@]}" 2>/dev/null |
            sed 's/:.*//; s/, /\n/g' | sed 's/:amd64$//')
    if [[ -n ${GIFTBOARD_SIGN_PFX:-} || -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
        packages+=(osslsigncode openssl)
    fi
    # shellcheck disable=SC2016 # dpkg-query's fields
    printf '%s\n' "${packages[@]}" | sort -u |
        xargs dpkg-query -W -f='${Package} (= ${Version})\n'
}

check() {
    "$here/install-deps.sh" --check --release ||
        fail "run scripts/install-deps.sh --release first"
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "no MinGW-w64 g++ (posix)"
    tools >/dev/null || fail "a package the .buildinfo names is not installed (above)"
    [[ $(locale -a 2>/dev/null) == *C.utf8* ]] || fail "the locale C.UTF-8 is missing"
    if [[ -n ${GIFTBOARD_SIGN_PFX:-} ]]; then
        [[ -r $GIFTBOARD_SIGN_PFX ]] || fail "cannot read the certificate $GIFTBOARD_SIGN_PFX"
    fi
}

case ${1:-} in
--check)
    check
    exit 0
    ;;
--tools)
    tools
    exit 0
    ;;
esac
[[ $# -eq 2 ]] || {
    echo "usage: $0 ARCHIVE OUT | --check | --tools" >&2
    exit 2
}
archive=$(realpath "$1")
out=$2
[[ ! -e $out ]] || fail "$out exists"
if [[ -n ${GIFTBOARD_SIGN_PFX:-} && -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
    fail "GIFTBOARD_SIGN_PFX and GIFTBOARD_SIGN_ATTACH exclude each other"
fi
check

# The archive says which commit it is and when: git archive's global header holds the commit, and
# each member has the commit's time.
read -r commit SOURCE_DATE_EPOCH top < <(/usr/bin/python3 - "$archive" <<'EOF'
import sys, tarfile
with tarfile.open(sys.argv[1]) as archive:
    first = archive.next()
    print(archive.pax_headers.get("comment", "-"), first.mtime, first.name.split("/")[0])
EOF
)
[[ $commit =~ ^[0-9a-f]{40}$ ]] || fail "$archive names no commit (not made by git archive)"
version=${top#giftboard-}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$archive does not hold giftboard-<version>/"
# The ZIP stores local times; the Chinese file names need a UTF-8 locale. Neither the machine's
# time zone, language nor umask reaches the files.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
unset LANGUAGE
umask 022

work=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$archive" -C "$work"
src=$work/$top
[[ -f $src/CMakeLists.txt ]] || fail "no CMakeLists.txt in $archive"
date=$(sed -n "s/^## \[${version//./\\.}\] - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" \
    "$src/CHANGELOG.md")
[[ -n $date ]] || fail "CHANGELOG.md has no section \"## [$version] - <date>\""
notes=$(awk -v heading="## [$version] - $date" '/^## \[/ { on = $0 == heading; next } on' \
    "$src/CHANGELOG.md")

echo "== giftboard $version from $commit ($(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ))"

files=("giftboard-$version-win64.zip" "giftboard-$version-win64.exe")
mkdir "$work/out"
# Both builds from the archive, as anyone who downloads it would build them.
echo "== Linux: the .deb"
(cd "$src" && cmake --workflow --preset release-deb) >"$work/linux.log" 2>&1 || {
    tail -n 40 "$work/linux.log"
    fail "the Linux build failed"
}
debs=("$src"/build-release/giftboard_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb of $version: ${debs[*]}"
# Qt for Windows from its own source package, built once and cached (scripts/windows-qt.sh).
GIFTBOARD_QT_WIN=$("$src/scripts/windows-qt.sh" --no-install | tail -n 1)
export GIFTBOARD_QT_WIN
echo "== Windows: the ZIP and the installer"
(cd "$src" && cmake --workflow --preset windows-release) >"$work/windows.log" 2>&1 || {
    tail -n 40 "$work/windows.log"
    fail "the Windows build failed"
}
grep -h "^-- Signing" "$work/windows.log" || true
cp "$src/build-windows-release/${files[0]}" "$src/build-windows-release/${files[1]}" \
    "${debs[0]}" "$archive" "$work/out/"
files+=("$(basename "${debs[0]}")" "$(basename "$archive")")
signed=false
if [[ -n ${GIFTBOARD_SIGN_PFX:-} || -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
    signed=true
    # What a rebuild without the certificate gives: the same build, packed without signing.
    echo "== Windows: the same packages unsigned"
    (cd "$src" && env -u GIFTBOARD_SIGN_PFX -u GIFTBOARD_SIGN_ATTACH \
        cpack --preset windows-release) >"$work/unsigned.log" 2>&1 || {
        tail -n 40 "$work/unsigned.log"
        fail "packing the unsigned Windows packages failed"
    }
    (cd "$src/build-windows-release" && sha256sum "${files[0]}" "${files[1]}") \
        >"$work/out/SHA256SUMS.unsigned"
    files+=(SHA256SUMS.unsigned)
fi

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
    for f in "${files[@]:0:4}"; do
        echo "| \`$f\` | \`$(sha256sum "$work/out/$f" | cut -d' ' -f1)\` |"
    done
    echo
    echo "在 Windows 上核对下载的文件：在文件所在的文件夹里打开命令提示符，运行"
    echo "\`certutil -hashfile ${files[1]} SHA256\`（或在 PowerShell 里运行"
    echo "\`Get-FileHash ${files[1]}\`），所得的值应与上表及 \`SHA256SUMS\` 中的一致。"
    echo "\`giftboard-$version.buildinfo\` 记录了构建用的提交、时间和每个工具的版本；"
    echo "用源码包里的 \`scripts/verify-release.sh\` 可以重新构建并逐字节核对（见 README）。"
    echo
    echo "To check a download on Windows, run \`certutil -hashfile ${files[1]} SHA256\` (or"
    echo "\`Get-FileHash ${files[1]}\` in PowerShell) in its folder: the value must be the one"
    echo "above and in \`SHA256SUMS\`. On Linux: \`sha256sum -c SHA256SUMS\`."
    echo "\`giftboard-$version.buildinfo\` records the commit, its time and every tool's version;"
    echo "\`scripts/verify-release.sh\` from the source archive rebuilds the release and compares"
    echo "it byte for byte (README)."
} >"$work/out/RELEASE-NOTES.md"
files+=(RELEASE-NOTES.md)

# The build record, in the manner of Debian's .buildinfo: the same commit built with the same
# package versions gives the same record, so nothing of the machine or the day is in it.
buildinfo=giftboard-$version.buildinfo
{
    echo "Format: 1.0"
    echo "Source: giftboard"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo "Build-Origin: $(sed -n 's/^ID=//p' /etc/os-release)"
    echo "Build-Distribution: $(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)"
    echo "Build-Distribution-Version: $(cat /etc/debian_version)"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    echo "Build-Environment: TZ=UTC LC_ALL=C.UTF-8 umask 022"
    echo "Signed: $signed"
    echo "Installed-Build-Depends:"
    tools | sed 's/^/ /; $!s/$/,/'
    echo "Qt-For-Windows:"
    sed 's/^/ /' "$GIFTBOARD_QT_WIN/giftboard-qt.buildinfo"
    echo "Checksums-Sha256:"
    for f in "${files[@]}"; do
        echo " $(sha256sum "$work/out/$f" | cut -d' ' -f1) $(stat -c %s "$work/out/$f") $f"
    done
} >"$work/out/$buildinfo"
files+=("$buildinfo")
(cd "$work/out" && sha256sum "${files[@]}" >SHA256SUMS)

if [[ -n ${GIFTBOARD_SIGN_PFX:-} ]]; then
    "$here/sign-sums.sh" "$work/out/SHA256SUMS"
fi

mkdir -p "$(dirname "$out")"
mv "$work/out" "$out"
