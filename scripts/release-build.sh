#!/usr/bin/env bash
# Builds a release's files from its source archive alone, in an environment of its own; used by
# scripts/release.sh and scripts/verify-release.sh (docs/releases.md).
#   scripts/release-build.sh ARCHIVE OUT | --check | --tools [CMakeCache.txt...] | --environment
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

clean_path=/usr/sbin:/usr/bin:/sbin:/bin
# Always started again under env -i: no test of the caller's variables sees an exported shell
# function (BASH_FUNC_tar%%, say), which would replace a command of the builds. The mark is this
# process's own id, which exec keeps, so no caller's variable can stand in for it.
if [[ ${GIFTBOARD_RELEASE_CLEAN:-} != "$$" ]]; then
    environment=("PATH=$clean_path" HOME=/nonexistent TZ=UTC LC_ALL=C.UTF-8
        "GIFTBOARD_CACHE=$qt_cache"
        # Where the work folder goes; the builds get a TMPDIR of their own in it.
        "GIFTBOARD_RELEASE_TMP=${GIFTBOARD_RELEASE_TMP:-${TMPDIR:-/tmp}}"
        "GIFTBOARD_RELEASE_CLEAN=$$")
    for name in GIFTBOARD_QT_SOURCE GIFTBOARD_SIGN_PFX GIFTBOARD_SIGN_PASSWORD_FILE \
        GIFTBOARD_SIGN_ATTACH GIFTBOARD_SIGN_TIMESTAMP_URL; do
        [[ -z ${!name:-} ]] || environment+=("$name=${!name}")
    done
    exec env -i "${environment[@]}" /bin/bash "$here/${0##*/}" "$@"
fi
unset GIFTBOARD_RELEASE_CLEAN
umask 022

# What shapes the bytes: the package of each tool the builds run, found from the tool itself so
# that a compiler of another major version is named as what it is, and the packages whose files
# the builds read (headers, libraries, Qt's tools with lrelease, NSIS' stubs and plug-ins).
# The compilers are those CMake used, read from the build folders' caches; before a build, those
# it will find on the clean PATH (c++ first, as CMake looks; the toolchain file names MinGW-w64's).
cache_tools=(CMAKE_CXX_COMPILER CMAKE_C_COMPILER CMAKE_RC_COMPILER CMAKE_AR CMAKE_RANLIB
    CMAKE_STRIP CMAKE_LINKER CMAKE_MAKE_PROGRAM)
tool_files() { # [CMakeCache.txt...]
    local compilers=() others=() cache name value tool
    if [[ $# -eq 0 ]]; then
        compilers=(c++ x86_64-w64-mingw32-g++-posix)
        others=(ninja x86_64-w64-mingw32-windres x86_64-linux-gnu-strip x86_64-w64-mingw32-strip)
    fi
    for cache; do
        [[ -f $cache ]] || fail "no CMake cache $cache"
        for name in "${cache_tools[@]}"; do
            value=$(sed -n "s/^$name:[A-Z]*=//p" "$cache")
            [[ -n $value && $value != *-NOTFOUND ]] || continue
            case $name in
            *_C_COMPILER | *_CXX_COMPILER) compilers+=("$value") ;;
            *) others+=("$value") ;;
            esac
        done
    done
    # What the compiler drivers run and link in: compiler proper, assembler, linker, runtime.
    # (A tool not installed is named by check, and by CMake before a build could use it.)
    for tool in "${compilers[@]}"; do
        command -v "$tool" >/dev/null || continue
        printf '%s\n' "$tool"
        for value in cc1plus collect2 as ld lto-wrapper; do
            "$tool" -print-prog-name="$value"
        done
        "$tool" -print-libgcc-file-name
        "$tool" -print-file-name=libstdc++.a
    done
    printf '%s\n' "${others[@]}" cmake cpack makensis dpkg-deb python3 gzip xz git
}
# The owning package of each tool file, symbolic links and alternatives followed; a file that no
# package owns (a compiler in /usr/local, say) is one the record could not name: it stops here.
tool_packages() { # [CMakeCache.txt...]
    local files file path paths=() found owned
    files=$(tool_files "$@")
    while read -r file; do
        [[ -n $file ]] || continue
        path=$file
        [[ $path == */* ]] || path=$(command -v "$path") || continue
        path=$(readlink -f "$path")
        # usrmerge: dpkg may know the file under /bin or /lib rather than /usr.
        paths+=("$path" "${path#/usr}")
    done <<<"$files"
    # "package[:arch][, package...]: path" for each path that a package owns.
    found=$(dpkg -S "${paths[@]}" 2>/dev/null | grep -v '^diversion by') || true
    for ((i = 0; i < ${#paths[@]}; i += 2)); do
        owned=$(awk -v a="${paths[i]}" -v b="${paths[i + 1]}" '
            { path = $0; sub(/^[^ ]*(, [^ ]*)*: /, "", path) }
            path == a || path == b { sub(/: .*/, ""); print; exit }' <<<"$found")
        [[ -n $owned ]] || fail "no package owns ${paths[i]}, so the record cannot name it"
        printf '%s\n' "$owned" | sed 's/, /\n/g' | sed 's/:[a-z0-9]*$//'
    done
}
named_packages=(
    # The Linux program's Qt: headers and moc, uic, rcc; the libraries it links, whose versions
    # dpkg-shlibdeps writes into the .deb's dependencies; lrelease, which compiles the Chinese of
    # Qt's menus into both programs.
    qtbase5-dev qtbase5-dev-tools libqt5core5a libqt5gui5 libqt5widgets5 qttools5-dev-tools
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
# "package (= version)" for every package above, sorted. Only the native architecture's (and
# architecture-independent ones): an i386 copy that Wine brings is not what the builds use. A
# package not installed so fails, as a file no package owns does: one that dpkg still knows (in
# state "rc", removed with its configuration kept, say) would otherwise drop out of the record.
tools() { # [CMakeCache.txt...]
    local packages=("${named_packages[@]}") owned arch wanted listed recorded
    owned=$(tool_packages "$@")
    mapfile -t -O "${#packages[@]}" packages <<<"$owned"
    if [[ -n ${GIFTBOARD_SIGN_PFX:-} || -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
        packages+=(osslsigncode openssl)
    fi
    arch=$(dpkg --print-architecture)
    wanted=$(printf '%s\n' "${packages[@]}" | sort -u)
    # shellcheck disable=SC2016 # dpkg-query's fields
    listed=$(xargs dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev} ${Version}\n' \
        <<<"$wanted") || fail "a package the .buildinfo names is not installed (above)"
    recorded=$(awk -v arch="$arch" -v wanted="$wanted" '
        $2 != arch && $2 != "all" { next }
        $3 ~ /^.i/ { installed[$1] = 1; print $1 " (= " $4 ")"; next }
        { state[$1] = $3 }
        END {
            n = split(wanted, names, "\n")
            for (i = 1; i <= n; i++) {
                if (names[i] in installed) continue
                how = names[i] in state ? " (dpkg state " state[names[i]] ")" : " for " arch
                print "release: " names[i] " is not installed" how ", so the record cannot" \
                    " name it" >"/dev/stderr"
                missing = 1
            }
            exit missing
        }' <<<"$listed") || exit 1
    sort -u <<<"$recorded"
}

check() {
    "$here/install-deps.sh" --check --release ||
        fail "run scripts/install-deps.sh --release first"
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "no MinGW-w64 g++ (posix)"
    tools >/dev/null
    [[ $(locale -a 2>/dev/null) == *C.utf8* ]] || fail "the locale C.UTF-8 is missing"
    if [[ -n ${GIFTBOARD_SIGN_PFX:-} && -n ${GIFTBOARD_SIGN_ATTACH:-} ]]; then
        fail "GIFTBOARD_SIGN_PFX and GIFTBOARD_SIGN_ATTACH exclude each other"
    fi
    # The certificate, its password and its cipher, before hours of building rather than after.
    if [[ -n ${GIFTBOARD_SIGN_PFX:-} ]]; then
        "$here/sign-sums.sh" --check || fail "the signing inputs are not usable (above)"
    fi
    [[ -z ${GIFTBOARD_QT_SOURCE:-} || -f $GIFTBOARD_QT_SOURCE ]] ||
        fail "no source package GIFTBOARD_QT_SOURCE=$GIFTBOARD_QT_SOURCE"
}

case ${1:-} in
--check)
    check
    exit 0
    ;;
--tools)
    shift
    tools "$@"
    exit 0
    ;;
--environment)
    # What the build steps get (they are started from here with HOME and TMPDIR set below).
    env | sort
    umask
    exit 0
    ;;
esac
[[ $# -eq 2 ]] || {
    echo "usage: $0 ARCHIVE OUT | --check | --tools [CMakeCache.txt...] | --environment" >&2
    exit 2
}
archive=$(realpath "$1")
out=$2
[[ ! -e $out ]] || fail "$out exists"
check

# The archive says which commit it is and when: git archive's global header holds the commit, and
# each member has the commit's time.
header=$(/usr/bin/python3 - "$archive" <<'EOF'
import sys, tarfile
try:
    with tarfile.open(sys.argv[1]) as archive:
        first = archive.next()
        print(archive.pax_headers.get("comment", "-"), first.mtime, first.name.split("/")[0])
except (OSError, EOFError, tarfile.TarError, AttributeError) as error:
    sys.exit(f"release-build: {sys.argv[1]} is not a readable source archive ({error})")
EOF
)
read -r commit SOURCE_DATE_EPOCH top <<<"$header"
[[ $commit =~ ^[0-9a-f]{40}$ ]] || fail "$archive names no commit (not made by git archive)"
version=${top#giftboard-}
[[ $version =~ $version_pattern ]] || fail "$archive does not hold giftboard-<version>/"
# The ZIP stores local times; the Chinese file names need a UTF-8 locale (both set above, with
# the umask). Neither the machine's time zone, language nor umask reaches the files.
export SOURCE_DATE_EPOCH

work=$(mktemp -d "$GIFTBOARD_RELEASE_TMP/giftboard-release.XXXXXX")
staged=
trap 'rm -rf "$work" ${staged:+"$staged"}' EXIT
# A signal stops the builds (they are in this process group) and still removes the work folder.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# An empty home: nothing of the user's (~/.cmake's package registry, a git configuration) is read.
mkdir "$work/home" "$work/tmp"
export HOME=$work/home TMPDIR=$work/tmp
tar -xzf "$archive" -C "$work"
src=$work/$top
[[ -f $src/CMakeLists.txt ]] || fail "no CMakeLists.txt in $archive"
# The archive's own version and notes (cmake/release.py), which must be its folder's version.
read -r project_version date < <(release_py version "$src") || exit 1
[[ $project_version == "$version" ]] || fail "$archive holds version $project_version in $top/"
notes=$(release_py notes "$src")

echo "== giftboard $version from $commit ($(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ))"

# The files are gathered beside OUT, on its file system, so that the last step is a rename: a
# move from the work folder's (a tmpfs /tmp, say) would be a copy, which can fail half way.
mkdir -p "$(dirname "$out")"
staged=$(mktemp -d "$(dirname "$out")/.$(basename "$out").partial.XXXXXX")
chmod 755 "$staged"
# Both builds from the archive, as anyone who downloads it would build them.
echo "== Linux: the .deb"
(cd "$src" && cmake --workflow --preset release-deb) >"$work/linux.log" 2>&1 || {
    tail -n 40 "$work/linux.log"
    fail "the Linux build failed"
}
# Qt for Windows from its own source package, built once and cached (scripts/windows-qt.sh).
GIFTBOARD_QT_WIN=$("$src/scripts/windows-qt.sh" --no-install | tail -n 1)
export GIFTBOARD_QT_WIN
# The exact source of that Qt goes out with the release (the LGPL asks for it, and Debian keeps
# only its newest revision): the .dsc and its files in one tar, from the cache or from
# GIFTBOARD_QT_SOURCE.
qt_source=$("$src/scripts/windows-qt.sh" --source | tail -n 1)
qt_version=${qt_source##*/qtbase-opensource-src_}
qt_version=${qt_version%.tar}
[[ -f $qt_source && $qt_source == */"$(release_files "$version" "$qt_version" qt)" ]] ||
    fail "scripts/windows-qt.sh --source gave no Qt source package: '$qt_source'"
files() { release_files "$version" "$qt_version" "$@"; }
echo "== Windows: the ZIP and the installer"
(cd "$src" && cmake --workflow --preset windows-release) >"$work/windows.log" 2>&1 || {
    tail -n 40 "$work/windows.log"
    fail "the Windows build failed"
}
grep -h "^-- Signing" "$work/windows.log" || true
mapfile -t windows < <(files installer portable)
for name in "${windows[@]}"; do
    cp "$src/build-windows-release/$name" "$staged/" || fail "the Windows build gave no $name"
done
deb=$(files deb)
cp "$src/build-release/$deb" "$staged/" || fail "the Linux build gave no $deb"
cp "$archive" "$staged/$(files archive)"
cp "$qt_source" "$staged/"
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
    (cd "$src/build-windows-release" && sha256sum "${windows[@]}") >"$staged/$(files unsigned)"
fi
installer=$(files installer)

{
    echo "# 青禾陌陌主播计数器 $version · giftboard $version"
    echo
    echo "$date · $commit"
    echo
    echo "$notes"
    echo
    echo "## 下载 · Downloads"
    echo
    echo "| 文件 · File | SHA-256 |"
    echo "|---|---|"
    (cd "$staged" && files installer portable deb archive qt | xargs sha256sum) |
        while read -r sum name; do echo "| \`$name\` | \`$sum\` |"; done
    echo
    echo "在 Windows 上核对下载的文件：在文件所在的文件夹里打开命令提示符，运行"
    echo "\`certutil -hashfile $installer SHA256\`（或在 PowerShell 里运行"
    echo "\`Get-FileHash $installer\`），所得的值应与上表及 \`SHA256SUMS\` 中的一致。"
    echo "\`$(files record)\` 记录了构建用的提交、时间和每个工具的版本；"
    echo "\`${qt_source##*/}\` 是 Windows 版所用 Qt 的确切源代码（Debian 的 qtbase 源码包）。"
    echo "用项目 git 仓库里这个版本的标签 \`v$version\` 中的 \`scripts/verify-release.sh\`"
    echo "可以重新构建并逐字节核对（见 README）。"
    echo
    echo "To check a download on Windows, run \`certutil -hashfile $installer SHA256\` (or"
    echo "\`Get-FileHash $installer\` in PowerShell) in its folder: the value must be the one"
    echo "above and in \`SHA256SUMS\`. On Linux: \`sha256sum -c SHA256SUMS\`."
    echo "\`$(files record)\` records the commit, its time and every tool's version;"
    echo "\`${qt_source##*/}\` is the exact source of the Windows program's Qt (Debian's qtbase"
    echo "source package)."
    echo "\`scripts/verify-release.sh\` from the project's git tag \`v$version\` rebuilds the"
    echo "release and compares it byte for byte (README)."
} >"$staged/$(files notes)"

# The packages of the compilers and tools the two builds used, from their CMake caches.
used=$(tools "$src/build-release/CMakeCache.txt" "$src/build-windows-release/CMakeCache.txt")

# The build record, in the manner of Debian's .buildinfo: the same commit built with the same
# package versions gives the same record, so nothing of the machine or the day is in it.
# The files there so far, by the list's names.
present() {
    local name
    files "$@" | while read -r name; do [[ ! -f $staged/$name ]] || echo "$name"; done
}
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
    echo "Build-Environment: PATH=$clean_path HOME=(empty) TZ=UTC LC_ALL=C.UTF-8 umask 022"
    echo "Signed: $signed"
    echo "Installed-Build-Depends:"
    sed 's/^/ /; $!s/$/,/' <<<"$used"
    echo "Qt-For-Windows:"
    sed 's/^/ /' "$GIFTBOARD_QT_WIN/giftboard-qt.buildinfo"
    echo "Checksums-Sha256:"
    present installer portable deb archive qt unsigned notes | while read -r f; do
        echo " $(sha256sum "$staged/$f" | cut -d' ' -f1) $(stat -c %s "$staged/$f") $f"
    done
} >"$staged/$(files record)"
sums=$(files sums)
present installer portable deb archive qt unsigned notes record |
    (cd "$staged" && xargs sha256sum >"$sums")

if [[ -n ${GIFTBOARD_SIGN_PFX:-} ]]; then
    "$here/sign-sums.sh" "$staged/$sums"
fi

# mv -T: a folder that took OUT's name meanwhile is not moved into.
if ! mv -T "$staged" "$out"; then
    kept=$staged
    staged=
    fail "could not rename the finished release to $out; it is complete in $kept"
fi
staged=
