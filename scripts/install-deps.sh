#!/usr/bin/env bash
# Installs the Debian packages each kind of work needs, or with --check names the missing ones;
# the flags' packages are listed below (README, docs/releases.md).
#   scripts/install-deps.sh [--check] [--test] [--windows-qt] [--windows] [--release]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    # The build's own scripts (the Debian changelog; the Windows notices).
    python3
    qtbase5-dev qtbase5-dev-tools
    # lrelease: the project's Chinese of Qt's own texts, compiled into both programs.
    qttools5-dev-tools
    # The forms name Windows fonts; a CJK font makes the Chinese texts render as text.
    fonts-noto-cjk
)
deb_src=false
locales=()
check=false
for flag in "$@"; do
    case "$flag" in
    --check) check=true ;;
    --test)
        packages+=(
            xvfb xauth xdotool openbox x11-utils imagemagick wmctrl
            # A private X server with two screens: Xvnc, and xrdb to set its DPI.
            tigervnc-standalone-server x11-xserver-utils
            binutils-mingw-w64-x86-64
            desktop-file-utils appstream dpkg-dev file
            # Debian's own checks of the .deb (tests/packaging).
            lintian
            clang-tidy
            # The shell scripts' check (the test shellcheck).
            shellcheck
            # What differs, where a second build of the same commit is not the same bytes.
            diffoscope-minimal
            # The second build of the reproducibility test runs in another locale.
            locales
            # The release scripts' tests: a source archive, throwaway certificates, Debian's
            # control files read (python3-debian).
            git openssl python3-debian
            # A real Chinese input method for the typing scenarios: ibus with Pinyin on its own
            # session bus, and xclip to read back what a field holds.
            ibus ibus-libpinyin dbus-daemon xclip
            # Qt's platform interfaces, for the tests' own input method plug-in.
            qtbase5-private-dev
        )
        locales+=(zh_CN.UTF-8)
        ;;
    --windows-qt)
        # python3-debian reads the source package's .dsc (cmake/release.py).
        packages+=(dpkg-dev make perl python3 python3-debian g++-mingw-w64-x86-64-posix
            gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
        # Qt's source comes from apt, unless a kept source package is given (windows-qt.sh).
        [[ -n ${GIFTBOARD_QT_SOURCE:-} ]] || deb_src=true
        ;;
    --windows)
        packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
            binutils-mingw-w64-x86-64 nsis wine wine64 python3-pefile
            xvfb xauth xdotool openbox x11-utils imagemagick wmctrl unzip
            osslsigncode openssl locales
            # The third-party notices unpack Qt's kept source package (dpkg-source).
            dpkg-dev
            # Chinese typing under Wine: ibus with Pinyin serving X's input method.
            ibus ibus-libpinyin dbus-daemon xclip)
        # 64-bit Wine only: the installer is built for x86-64 as well. (Where wine32 is installed,
        # the wine command prefers it, and a kernel without 32-bit support cannot run it.)
        # Wine takes the Windows language from the Unix locale, which must exist: the installer is
        # tested in Chinese and in English.
        locales+=(zh_CN.UTF-8 en_US.UTF-8)
        ;;
    --release)
        # Both builds from the source archive (Qt for Windows from its source package too, which
        # apt fetches unless a kept one is given), the archive itself (git, gzip), the
        # .buildinfo's tools, signing (osslsigncode; openssl for the signature of SHA256SUMS), and
        # what a check of a release needs: 7-Zip to take the signed uninstaller out of an
        # installer, diffoscope (and zipinfo) to show a difference.
        packages+=(dpkg-dev make perl python3 python3-debian g++-mingw-w64-x86-64-posix
            gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis
            git gzip xz-utils osslsigncode openssl 7zip diffoscope-minimal unzip)
        [[ -n ${GIFTBOARD_QT_SOURCE:-} ]] || deb_src=true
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

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$p")
done
has_deb_src() {
    grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ ||
        grep -qs '^deb-src ' /etc/apt/sources.list
}
# "locale -a" spells zh_CN.UTF-8 as zh_CN.utf8.
missing_locales=()
for l in "${locales[@]}"; do
    locale -a | grep -qix "${l%.UTF-8}.utf8" || missing_locales+=("$l")
done

if $check; then
    problems=()
    [[ ${#missing[@]} -eq 0 ]] || problems+=("packages: ${missing[*]}")
    ! $deb_src || has_deb_src || problems+=("Debian source packages (a deb-src entry)")
    [[ ${#missing_locales[@]} -eq 0 ]] || problems+=("locales: ${missing_locales[*]}")
    [[ ${#problems[@]} -eq 0 ]] && exit 0
    printf 'missing %s\n' "${problems[@]}" >&2
    exit 1
fi

if $deb_src && ! has_deb_src; then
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

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt_update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

for l in "${missing_locales[@]}"; do
    echo "Enabling the locale $l"
    "${sudo[@]}" sed -i "s/^# *\($l UTF-8\)\$/\1/" /etc/locale.gen
    grep -q "^$l UTF-8\$" /etc/locale.gen \
        || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
done
if [[ ${#missing_locales[@]} -gt 0 ]]; then "${sudo[@]}" locale-gen >/dev/null; fi
