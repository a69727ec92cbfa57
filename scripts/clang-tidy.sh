#!/usr/bin/env bash
# Runs clang-tidy over our own sources with the compile commands of the clang-tidy preset (the CI
# build's tree, built first so that the forms' headers exist); fails on any warning.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
cmake --preset clang-tidy >/dev/null
cmake --build --preset clang-tidy
build=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' build-ci/CMakeCache.txt)

# Generated moc, uic and rcc sources are not ours; the forms' headers are checked through
# the classes that include them only as far as the header filter allows.
mapfile -t sources < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
# Qt's QSKIP is a variadic macro used with one argument, which clang's -Wpedantic reports.
# The per-file count of suppressed warnings from Qt's headers is noise on stderr.
"$tidy" -p "$build" --quiet --extra-arg=-Wno-gnu-zero-variadic-macro-arguments "${sources[@]}" \
    2> >(grep -v ' warnings\( and [0-9]* errors\?\)\? generated\.$' >&2)
echo "clang-tidy: ${#sources[@]} files, no warnings"
