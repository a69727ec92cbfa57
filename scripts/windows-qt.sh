#!/usr/bin/env bash
# Builds once, and caches, the static Qt for Windows from the pinned qtbase source package, and
# keeps that package for a release (docs/windows.md, "Qt for Windows", "Qt's source package").
#   scripts/windows-qt.sh [--no-install | --print | --inputs | --source]   prints the prefix or tar
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
. scripts/lib.sh

upstream_version=5.15.8
cache_root=$qt_cache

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

# The package versions of the cross tools, one "name version" a line.
tool_versions() {
    dpkg-query -W -f='${Package} ${Version}\n' "${cross_tools[@]}" 2>/dev/null
}
mode=${1:-}
case $mode in
"") scripts/install-deps.sh --windows-qt >&2 ;;
--no-install | --print | --inputs | --source)
    scripts/install-deps.sh --check --windows-qt || {
        echo "run scripts/install-deps.sh --windows-qt first" >&2
        exit 1
    }
    ;;
*)
    echo "usage: $0 [--no-install | --print | --inputs | --source]" >&2
    exit 2
    ;;
esac

mkdir -p "$cache_root"
scratch=$(mktemp -d "$cache_root/.scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
read -r dsc_hash dsc < <(pinned_source qtbase-opensource-src) || exit 1
if [[ $dsc != qtbase-opensource-src_"$upstream_version"*.dsc ]]; then
    echo "scripts/source-packages.sha256 pins $dsc, not qtbase $upstream_version" >&2
    exit 1
fi
if [[ -n ${GIFTBOARD_QT_SOURCE:-} ]]; then
    GIFTBOARD_QT_SOURCE=$(realpath -e -- "$GIFTBOARD_QT_SOURCE") || exit 1
    # Checked here in the modes that take no source; the others check it as they keep it.
    if [[ $mode == --print || $mode == --inputs ]]; then
        mkdir "$scratch/given"
        check_pinned_source "$GIFTBOARD_QT_SOURCE" qtbase-opensource-src "$scratch/given" || {
            echo "GIFTBOARD_QT_SOURCE is not the pinned $dsc: $GIFTBOARD_QT_SOURCE" >&2
            exit 1
        }
    fi
fi
source_version=${dsc#qtbase-opensource-src_}
source_version=${source_version%.dsc}
if [[ $(tool_versions | wc -l) -ne ${#cross_tools[@]} ]]; then
    echo "The MinGW-w64 cross tools are not all installed: ${cross_tools[*]}" >&2
    exit 1
fi
inputs() {
    echo "qtbase-opensource-src $source_version"
    echo "dsc $dsc_hash"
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

# One writer at a time: two builds on an empty cache would delete each other's work folder.
exec 9> "$cache_root/.lock"
if ! flock -n 9; then
    echo "Waiting for another scripts/windows-qt.sh using $cache_root" >&2
    flock 9
fi

# The source package, checked against the pin and kept (fetched by apt unless given).
source_files="$scratch/source"
kept=$(keep_pinned_source qtbase-opensource-src "$cache_root" GIFTBOARD_QT_SOURCE \
    "$source_files") || exit 1
if [[ $mode == --source ]]; then
    echo "Qt's source package: $(stat -c %s "$kept") bytes" >&2
    echo "$kept"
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
cp -- "$source_files"/* "$work/"
(cd "$work" && dpkg-source -x "$dsc" > /dev/null) || {
    echo "dpkg-source could not unpack $dsc" >&2
    exit 1
}
src=$(find "$work" -maxdepth 1 -type d -name "qtbase-opensource-src-$upstream_version*" | head -1)
if [[ -z "$src" ]]; then
    echo "$dsc unpacked into no qtbase-opensource-src-$upstream_version* folder" >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

# The mkspec calls x86_64-w64-mingw32-gcc: the posix-threads variant, with the build folder
# mapped out of the file names it records. The folder goes in quoted, whatever it holds.
tools="$work/tools"
mkdir -p "$tools"
quoted_work=\'${work//\'/\'\\\'\'}\'
for t in gcc g++; do
    printf '#!/bin/sh\nexec %s -ffile-prefix-map=%s=/qt-build "$@"\n' \
        "/usr/bin/x86_64-w64-mingw32-$t-posix" "$quoted_work" > "$tools/x86_64-w64-mingw32-$t"
    chmod +x "$tools/x86_64-w64-mingw32-$t"
done
export PATH="$tools:$PATH"

jobs=$(nproc)
started=$(date +%s)
cd "$src"
echo "== Configuring Qt $upstream_version for Windows into $prefix" >&2
./configure -prefix "$target_prefix" -extprefix "$prefix" "${configure_options[@]}" \
    > "$work/configure.log" 2>&1 || {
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
