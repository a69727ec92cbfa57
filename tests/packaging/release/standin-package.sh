# shellcheck shell=bash
# A stand-in Debian source package for the release tests, sourced by them (fatal from session.sh).

# standin_package <folder> <package> <version> <text>: a source package of a .dsc, an orig and a
# debian tar, made by dpkg-source in <folder>; its pin line in <folder>.pin.
standin_package() {
    local folder=$1 name=$2 version=$3 upstream=${3%-*}
    local tree=$folder/$name-$upstream
    mkdir -p "$tree/debian/source"
    echo "$4" >"$tree/text"
    tar -cJf "$folder/${name}_$upstream.orig.tar.xz" -C "$folder" "$name-$upstream/text"
    echo "3.0 (quilt)" >"$tree/debian/source/format"
    printf '#!/usr/bin/make -f\n' >"$tree/debian/rules"
    printf 'Source: %s\nMaintainer: Nobody <nobody@example.invalid>\n\nPackage: %s\n%s\n' \
        "$name" "$name" "Architecture: all" >"$tree/debian/control"
    printf '%s (%s) unstable; urgency=medium\n\n  * Stand-in.\n\n -- %s  %s\n' "$name" \
        "$version" "Nobody <nobody@example.invalid>" "Thu, 01 Jan 2026 00:00:00 +0000" \
        >"$tree/debian/changelog"
    (cd "$folder" && dpkg-source -b "$name-$upstream" >/dev/null 2>&1) ||
        fatal "dpkg-source could not build the stand-in $name"
    rm -rf "$tree"
    (cd "$folder" && sha256sum "${name}_$version.dsc") >"$folder.pin"
}
