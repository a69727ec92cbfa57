#!/usr/bin/env bash
# Keeps the exact source of Qt's own Chinese texts that both programs compile in (qtbase_zh_CN.qm
# from Debian's qttranslations5-l10n; GPL-3 with The Qt Company's exception, which asks for the
# source): Debian's qttranslations-opensource-src source package that
# scripts/source-packages.sha256 pins, kept as one checked plain tar in the Qt cache as
# scripts/windows-qt.sh keeps qtbase's, for a release to publish. The installed
# qttranslations5-l10n must be built from that very source, or the published source would not be
# that of the texts compiled in. Given such a file in GIFTBOARD_QT_TRANSLATIONS_SOURCE, the source
# is taken from it instead of apt, so that a release stays buildable after Debian has moved on.
#
#   scripts/qt-translations-source.sh   keep it; print its file on the last line
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR source=source-lib.sh
. scripts/source-lib.sh

package=qttranslations-opensource-src
cache_root=${GIFTBOARD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/giftboard}
fail() {
    echo "qt-translations-source: $*" >&2
    exit 1
}

read -r _ dsc < <(pinned_source "$package") || exit 1
version=${dsc#"${package}"_}
version=${version%.dsc}
# Debian's file names leave out the epoch.
installed=$(dpkg-query -W -f='${source:Version}' qttranslations5-l10n 2>/dev/null) || installed=
[[ ${installed#*:} == "$version" ]] ||
    fail "qttranslations5-l10n is installed from the source version ${installed:-(none)}, not" \
        "the pinned $dsc: install qttranslations5-l10n of $version, or pin its own source"
if [[ -n ${GIFTBOARD_QT_TRANSLATIONS_SOURCE:-} ]]; then
    GIFTBOARD_QT_TRANSLATIONS_SOURCE=$(realpath -e -- "$GIFTBOARD_QT_TRANSLATIONS_SOURCE") ||
        fail "no file GIFTBOARD_QT_TRANSLATIONS_SOURCE=$GIFTBOARD_QT_TRANSLATIONS_SOURCE"
fi

mkdir -p "$cache_root"
scratch=$(mktemp -d "$cache_root/.scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# One writer at a time, with scripts/windows-qt.sh too: the same cache.
exec 9>"$cache_root/.lock"
if ! flock -n 9; then
    echo "Waiting for another script using $cache_root" >&2
    flock 9
fi
kept=$(keep_pinned_source "$package" "$cache_root" GIFTBOARD_QT_TRANSLATIONS_SOURCE \
    "$scratch/source") || fail "no source package of Qt's translations (above)"
echo "Qt's translations' source package: $(stat -c %s "$kept") bytes" >&2
echo "$kept"
