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
