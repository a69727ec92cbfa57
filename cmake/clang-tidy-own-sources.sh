#!/bin/sh
# Runs clang-tidy as CMAKE_CXX_CLANG_TIDY on our own sources only, not on what moc, uic and rcc
# write into the build tree. CMake calls it as
#   <this> <binary dir> <clang-tidy> <options...> <source> -- <compiler command>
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
