# shellcheck shell=bash
# What the release scripts share about sources, sourced by them: the recipe of the source archive
# (scripts/release.sh makes it, scripts/verify-release.sh makes it again from the tag) and the
# checks of a Debian source package against the pin in scripts/source-packages.sha256.

# Letters and digits spelt out: a range such as A-Z also takes other letters in most UTF-8 locales.
ascii_alnum=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789

# The source archive of a commit, gzip on standard output: git archive gives every member the
# commit's time and records the commit, gzip -n adds no time; the settings that would change the
# bytes are fixed here, whatever the user's git configuration says.
source_archive() { # <commit> <version>
    git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
        archive --format=tar --prefix="giftboard-$2/" "$1" | gzip -n -9
}

# The pinned .dsc of a source package: "<sha256> <name>.dsc" from the pin file (one line a
# package, as sha256sum writes them). Fails when the file pins none or more than one.
pinned_source() { # <package> [<pin file>]
    local pins=${2:-$(dirname "${BASH_SOURCE[0]}")/source-packages.sha256} found
    found=$(awk -v p="$1" 'length($1) == 64 && $1 !~ /[^0-9a-f]/ &&
        $2 ~ "^" p "_[A-Za-z0-9.+~-]+[.]dsc$" { print $1, $2 }' "$pins") || return 1
    if [[ $(grep -c . <<<"$found") -ne 1 ]]; then
        echo "${0##*/}: $pins pins no single .dsc of $1" >&2
        return 1
    fi
    printf '%s\n' "$found"
}

# The files a .dsc lists, as "sha256 size name" lines.
dsc_files() {
    awk '/^Checksums-Sha256:/ { on = 1; next } on && /^ / { print $1, $2, $3; next } { on = 0 }' \
        "$1"
}

# Checks that the folder $1 holds the .dsc $2 of the package $3 and exactly the files it lists, of
# their sizes and checksums. File names may come from outside (a downloaded release): only plain
# names of the package are accepted.
check_source_folder() { # <folder> <dsc> <package>
    local folder=$1 dsc=$2 package=$3 hash size name found
    local listed=("$dsc")
    [[ $(dsc_files "$folder/$dsc" | wc -l) -ge 1 ]] || {
        echo "$dsc lists no files" >&2
        return 1
    }
    while read -r hash size name; do
        if [[ ! $name =~ ^${package}_[${ascii_alnum}.+~-]+$ ]]; then
            echo "$dsc lists an unexpected file name" >&2
            return 1
        fi
        if [[ ! -f "$folder/$name" || -L "$folder/$name" ]] ||
            [[ $(stat -c %s "$folder/$name") != "$size" ]] ||
            ! sha256sum -c --quiet --status <<<"$hash  $folder/$name"; then
            echo "$name does not match $dsc" >&2
            return 1
        fi
        listed+=("$name")
    done < <(dsc_files "$folder/$dsc")
    found=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
    if [[ $found != "$(printf '%s\n' "${listed[@]}" | sort)" ]]; then
        echo "the source package holds files its .dsc does not list" >&2
        return 1
    fi
}

# Unpacks the tar $1 (a source package kept as one file) into the empty folder $2 after checking
# that it holds only plain files with plain names of the package $3, one .dsc among them, and
# prints the .dsc's name.
unpack_source_package() { # <tar> <folder> <package>
    local tar=$1 folder=$2 package=$3 listing names
    listing=$(LC_ALL=C tar -tvf "$tar" 2>/dev/null) || {
        echo "${tar##*/} is not a tar file" >&2
        return 1
    }
    names=$(LC_ALL=C tar -tf "$tar")
    if grep -qv '^-' <<<"$listing" ||
        grep -qv "^${package}_[${ascii_alnum}.+~-]*\$" <<<"$names" ||
        [[ $(grep -c '\.dsc$' <<<"$names") -ne 1 ]]; then
        echo "${tar##*/} is not a $package source package: plain files, one .dsc" >&2
        return 1
    fi
    tar -xf "$tar" -C "$folder" --no-same-owner --no-same-permissions || return 1
    grep '\.dsc$' <<<"$names"
}

# Checks that the tar $1 is the pinned source package of $2: its one .dsc is the pinned one, and
# its other files exactly those the .dsc lists. Unpacks it into the empty folder $3 to do so.
check_pinned_source() { # <tar> <package> <folder> [<pin file>]
    local hash dsc given
    read -r hash dsc < <(pinned_source "$2" "${4:-}") || return 1
    given=$(unpack_source_package "$1" "$3" "$2") || return 1
    if [[ $given != "$dsc" ]] || ! sha256sum -c --quiet --status <<<"$hash  $3/$dsc"; then
        echo "${1##*/} holds another .dsc than the pinned $dsc" >&2
        return 1
    fi
    check_source_folder "$3" "$dsc" "$2"
}

# Keeps the checked files of the folder $1 as the tar $2: a plain tar of sorted names, with the
# date of the package's newest changelog entry, owner 0 and mode 644, so that the same source
# package gives the same bytes wherever it is kept.
keep_source() { # <folder> <tar>
    local folder=$1 kept=$2 debian_tar date
    debian_tar=$(find "$folder" -maxdepth 1 -name '*.debian.tar.*' -printf '%f\n' | head -1)
    [[ -n $debian_tar ]] || return 1
    date=$(tar -xOf "$folder/$debian_tar" debian/changelog >"$folder.changelog" &&
        dpkg-parsechangelog -l "$folder.changelog" -STimestamp) || return 1
    rm -f "$folder.changelog"
    [[ $date =~ ^[0-9]+$ ]] || return 1
    (cd "$folder" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort) |
        tar --format=gnu --sort=name --mtime="@$date" --owner=0 --group=0 --numeric-owner \
            --mode=0644 -C "$folder" -cf "$kept.partial" -T - || return 1
    mv -f "$kept.partial" "$kept"
}

# The pinned source package of $1, checked, into the new folder $4, and kept as one tar in the
# folder $2 (its name printed): taken from the tar that the variable named $3 gives, else from
# the kept one, else from apt. A release publishes the kept tar, so that the exact source stays
# available after Debian has moved on; that variable then names it for a later build.
keep_pinned_source() { # <package> <cache folder> <variable> <folder>
    local package=$1 variable=$3 folder=$4 hash dsc version kept given
    read -r hash dsc < <(pinned_source "$package") || return 1
    version=${dsc#"${package}"_}
    version=${version%.dsc}
    kept=$2/${dsc%.dsc}.tar
    given=${!variable:-}
    mkdir "$folder" || return 1
    if [[ -n $given ]]; then
        check_pinned_source "$given" "$package" "$folder" || {
            echo "$variable is not the pinned $dsc: $given" >&2
            return 1
        }
    elif [[ -f $kept ]]; then
        check_pinned_source "$kept" "$package" "$folder" || {
            echo "$kept is not the pinned $dsc: remove it" >&2
            return 1
        }
    else
        (cd "$folder" && apt-get source --download-only -qq "$package=$version" \
            2>&1 | grep -v '^W: Download is performed unsandboxed' >&2) || true
        if ! sha256sum -c --quiet --status <<<"$hash  $folder/$dsc" 2>/dev/null ||
            ! check_source_folder "$folder" "$dsc" "$package"; then
            echo "apt-get source did not give the pinned $dsc and the files it lists; Debian" \
                "may have moved on, or its mirror lacks them: name a kept $package source" \
                "package (the ${dsc%.dsc}.tar a release published) in $variable" >&2
            return 1
        fi
    fi
    # A given tar is kept again from its checked files: what is published is always checked.
    if [[ -n $given || ! -f $kept ]]; then
        keep_source "$folder" "$kept" || {
            echo "could not keep the source package in $kept" >&2
            return 1
        }
    fi
    printf '%s\n' "$kept"
}
