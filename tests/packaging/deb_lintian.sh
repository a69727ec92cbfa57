#!/usr/bin/env bash
# Debian's own checks of the .deb that the test deb_build made in the build tree: lintian must
# report no error and no warning (notes and the informational tags are shown, not counted).
#
#   deb_lintian.sh <build dir> <version>
#
# Exit status 77 means lintian is missing and the check was skipped.
set -euo pipefail

build=$1 version=$2
if ! command -v lintian > /dev/null; then
    echo "SKIP: lintian not found (scripts/install-deps.sh --test installs it)"
    exit 77
fi
shopt -s nullglob
debs=("$build"/giftboard_"$version"_*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "expected one giftboard_${version}_*.deb in $build, found ${#debs[@]}" >&2
    exit 1
fi
echo "lintian $(lintian --print-version) on $(basename "${debs[0]}")"
# As root, lintian says so on stderr before every run; that is all it says there.
lintian --fail-on error,warning --display-info --no-tag-display-limit "${debs[0]}"
echo "lintian: no error, no warning"
