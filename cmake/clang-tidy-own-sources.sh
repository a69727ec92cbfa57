#!/bin/sh
# Runs clang-tidy as CMAKE_CXX_CLANG_TIDY, on our own sources only: moc, uic and rcc write theirs
# into the build tree, and that code is not ours to change. CMake calls
#   <this> <clang-tidy> <options...> <source> -- <compiler command>
# so the source is the argument right before the first "--".
set -eu
binary_dir=$1
shift
source=
previous=
for arg in "$@"; do
    if [ "$arg" = "--" ]; then
        source=$previous
        break
    fi
    previous=$arg
done
case "$source" in
"$binary_dir"/*) exit 0 ;;
esac
exec "$@"
