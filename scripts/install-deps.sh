#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and, by the flags given, for the
# test suite (--test), for building Qt for Windows from Debian's source package (--windows-qt)
# and for the Windows cross build, its packages, their signing and their tests under Wine
# (--windows), which also need the Chinese and English locales. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools
    # Qt's own Chinese texts, compiled into the Linux and the Windows program.
    qttranslations5-l10n
    # The forms name Windows fonts; a CJK font makes the Chinese texts render as text.
    fonts-noto-cjk
)
deb_src=false
locales=()
for flag in "$@"; do
    case "$flag" in
    --test)
        packages+=(
            xvfb xauth xdotool openbox x11-utils imagemagick wmctrl
            # A private X server with two screens: Xvnc, and xrdb to set its DPI.
            tigervnc-standalone-server x11-xserver-utils
            binutils-mingw-w64-x86-64
            desktop-file-utils appstream dpkg-dev file
            clang-tidy
            # What differs, where a second build of the same commit is not the same bytes.
            diffoscope-minimal
        )
        ;;
    --windows-qt)
        packages+=(dpkg-dev make perl python3 g++-mingw-w64-x86-64-posix
            gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
        deb_src=true
        ;;
    --windows)
        packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
            binutils-mingw-w64-x86-64 nsis wine wine64 python3-pefile
            xvfb xauth xdotool openbox x11-utils imagemagick wmctrl unzip
            osslsigncode openssl locales)
        # 64-bit Wine only: the installer is built for x86-64 as well. (Where wine32 is installed,
        # the wine command prefers it, and a kernel without 32-bit support cannot run it.)
        # Wine takes the Windows language from the Unix locale, which must exist: the installer is
        # tested in Chinese and in English.
        locales+=(zh_CN.UTF-8 en_US.UTF-8)
        ;;
    *)
        echo "unknown flag: $flag" >&2
        exit 2
        ;;
    esac
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
updated=false
apt_update() {
    $updated || "${sudo[@]}" apt-get update -qq
    updated=true
}

if $deb_src && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ \
    && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
    echo "Enabling Debian source packages (bookworm main)"
    "${sudo[@]}" tee /etc/apt/sources.list.d/giftboard-src.sources > /dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt_update
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt_update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# "locale -a" spells zh_CN.UTF-8 as zh_CN.utf8.
generate=false
for l in "${locales[@]}"; do
    if ! locale -a | grep -qix "${l%.UTF-8}.utf8"; then
        echo "Enabling the locale $l"
        "${sudo[@]}" sed -i "s/^# *\($l UTF-8\)\$/\1/" /etc/locale.gen
        grep -q "^$l UTF-8\$" /etc/locale.gen \
            || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        generate=true
    fi
done
if $generate; then "${sudo[@]}" locale-gen >/dev/null; fi
