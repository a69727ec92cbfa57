#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that are missing for building (and, with --test, for the
# test suite). Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools
    # The forms name Windows fonts; a CJK font makes the Chinese texts render as text.
    fonts-noto-cjk
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(
        xvfb xauth xdotool openbox x11-utils imagemagick
        binutils-mingw-w64-x86-64
        desktop-file-utils appstream dpkg-dev file
        clang-tidy
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
