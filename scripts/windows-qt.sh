#!/usr/bin/env bash
# Builds (once) the static Qt for Windows that the cross build links: Qt 5.15.8 from Debian's own
# qtbase source package, with Debian's patches, cross-compiled by MinGW-w64 (posix threads) for
# x86_64. Only what the program and its tests use is built. The installed result is cached
# outside the repository, keyed by the source version and the options below, so later runs
# reuse it.
#
#   scripts/windows-qt.sh          build if missing; print the prefix on the last line
#   scripts/windows-qt.sh --print  print the prefix that would be used, build nothing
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
build_identity="prefix $target_prefix; file-prefix-map to /qt-build"
key=$(printf '%s\n' "$upstream_version" "${configure_options[@]}" "$build_identity" | sha256sum |
    cut -c1-12)
prefix="$cache_root/qt-$upstream_version-win64-static-$key"

if [[ "${1:-}" == "--print" ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f "$prefix/.complete" ]]; then
    echo "Reusing Qt for Windows in $prefix" >&2
    echo "$prefix"
    exit 0
fi

scripts/install-deps.sh --windows-qt >&2

work="$cache_root/qt-build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(
    cd "$work"
    apt-get source -qq "qtbase-opensource-src" >&2
) 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true
src=$(find "$work" -maxdepth 1 -type d -name "qtbase-opensource-src-$upstream_version*" | head -1)
if [[ -z "$src" ]]; then
    echo "apt-get source did not give qtbase $upstream_version (check the deb-src entry)" >&2
    exit 1
fi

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
date -u +%FT%TZ > "$prefix/.complete"
echo "== Qt for Windows built in $(($(date +%s) - started)) s" >&2
rm -rf "$work"
echo "$prefix"
