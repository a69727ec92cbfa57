#!/usr/bin/env bash
# Builds (once) the static Qt for Windows that the cross build links: Qt 5.15.8 from Debian's own
# qtbase source package, with Debian's patches, cross-compiled by MinGW-w64 (posix threads) for
# x86_64. Only what the program and its tests use is built. The installed result is cached
# outside the repository, keyed by everything that shapes its bytes: the source package's exact
# version (Debian revision included), the cross tools' package versions and the options below. A
# point release that changes any of them gives a new key, so a Qt built from other inputs is never
# reused. The prefix holds a record of those inputs, `giftboard-qt.buildinfo`.
#
#   scripts/windows-qt.sh               build if missing; print the prefix on the last line
#   scripts/windows-qt.sh --no-install  the same, but fail rather than install what is missing
#   scripts/windows-qt.sh --print       print the prefix that would be used, build nothing
#   scripts/windows-qt.sh --inputs      print the inputs the key is made of, build nothing
set -euo pipefail
cd "$(dirname "$0")/.."

upstream_version=5.15.8
cache_root=${GIFTBOARD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/giftboard}

# Bundled third-party code only; no OpenGL, D-Bus, ICU, and none of the modules the program does
# not link. The dfsg tarball has no sqlite and no wintab.h.
configure_options=(
    -opensource -confirm-license -release -static -static-runtime
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
    -no-sql-sqlite -no-sql-odbc -no-feature-tabletevent
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
    -no-feature-printer -no-feature-direct2d -no-feature-vulkan
)
# What ends up in the program must not depend on where Qt was built or installed: the prefix
# compiled into QtCore is a fixed path that no Windows machine has (Qt is installed under the
# cache by -extprefix), and the compilers map the build folder out of every file name they record.
target_prefix=/giftboard-qt
# Every time stamp Qt's build writes (its own resources through rcc among them) is the date of the
# source package's newest changelog entry.
build_identity="prefix $target_prefix; file-prefix-map to /qt-build; SOURCE_DATE_EPOCH changelog"
cross_tools=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev)

# The source package apt would fetch, as "<name>.dsc SHA256:<hash>", without fetching it.
source_dsc() {
    apt-get source --print-uris -qq qtbase-opensource-src 2>/dev/null |
        awk '$2 ~ /\.dsc$/ { print $2, $4; exit }'
}
# The package versions of the cross tools, one "name version" a line.
tool_versions() {
    dpkg-query -W -f='${Package} ${Version}\n' "${cross_tools[@]}" 2>/dev/null
}

mode=${1:-}
case $mode in
"") scripts/install-deps.sh --windows-qt >&2 ;;
--no-install | --print | --inputs)
    scripts/install-deps.sh --check --windows-qt || {
        echo "run scripts/install-deps.sh --windows-qt first" >&2
        exit 1
    }
    ;;
*)
    echo "usage: $0 [--no-install | --print | --inputs]" >&2
    exit 2
    ;;
esac
read -r dsc dsc_hash < <(source_dsc) || true
if [[ "${dsc:-}" != qtbase-opensource-src_"$upstream_version"*.dsc ]]; then
    echo "apt-get source does not offer qtbase $upstream_version (check the deb-src entry)" >&2
    exit 1
fi
source_version=${dsc#qtbase-opensource-src_}
source_version=${source_version%.dsc}
if [[ $(tool_versions | wc -l) -ne ${#cross_tools[@]} ]]; then
    echo "The MinGW-w64 cross tools are not all installed: ${cross_tools[*]}" >&2
    exit 1
fi
inputs() {
    echo "qtbase-opensource-src $source_version"
    echo "dsc ${dsc_hash#SHA256:}"
    tool_versions
    echo "configure ${configure_options[*]}"
    echo "$build_identity"
}
key=$(inputs | sha256sum | cut -c1-12)
prefix="$cache_root/qt-$upstream_version-win64-static-$key"

if [[ $mode == --print ]]; then
    echo "$prefix"
    exit 0
elif [[ $mode == --inputs ]]; then
    inputs
    exit 0
fi
if [[ -f "$prefix/.complete" ]]; then
    echo "Reusing Qt for Windows in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work="$cache_root/qt-build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(
    cd "$work"
    apt-get source -qq "qtbase-opensource-src=$source_version" >&2
) 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true
src=$(find "$work" -maxdepth 1 -type d -name "qtbase-opensource-src-$upstream_version*" | head -1)
if [[ -z "$src" ]] || ! sha256sum -c --quiet <<< "${dsc_hash#SHA256:}  $work/$dsc" >&2; then
    echo "apt-get source did not give qtbase $source_version with the .dsc it announced" >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

# The mkspec calls x86_64-w64-mingw32-gcc: the posix-threads variant, with the build folder
# mapped out of the file names it records.
tools="$work/tools"
mkdir -p "$tools"
for t in gcc g++; do
    printf '#!/bin/sh\nexec /usr/bin/x86_64-w64-mingw32-%s-posix -ffile-prefix-map=%s=/qt-build "$@"\n' \
        "$t" "$work" > "$tools/x86_64-w64-mingw32-$t"
    chmod +x "$tools/x86_64-w64-mingw32-$t"
done
export PATH="$tools:$PATH"

jobs=$(nproc)
started=$(date +%s)
cd "$src"
echo "== Configuring Qt $upstream_version for Windows into $prefix" >&2
./configure -prefix "$target_prefix" -extprefix "$prefix" "${configure_options[@]}" > "$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}
echo "== Building Qt (log: $work/build.log)" >&2
{
    make sub-src-qmake_all
    # Modules before plug-ins, so no plug-in starts before the module it links.
    make -C src -j "$jobs" sub-corelib sub-winmain
    make -C src -j "$jobs" sub-gui
    make -C src -j "$jobs" sub-widgets sub-testlib sub-platformsupport sub-platformheaders
    make -C src -j "$jobs"
    make -C src install
    # Qt's CMake files check for bin/qmake and mkspecs/win32-g++.
    make install_mkspecs sub-qmake-qmake-aux-pro-install_subtargets
} > "$work/build.log" 2>&1 || {
    tail -60 "$work/build.log" >&2
    exit 1
}
inputs > "$prefix/giftboard-qt.buildinfo"
date -u +%FT%TZ > "$prefix/.complete"
echo "== Qt for Windows built in $(($(date +%s) - started)) s" >&2
rm -rf "$work"
echo "$prefix"
