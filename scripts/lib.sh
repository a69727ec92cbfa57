# shellcheck shell=bash
# What the release, Qt and signing scripts share, sourced by them: each fact of a release that
# more than one script needs, said here once (docs/releases.md says what they guarantee).

lib_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# fail <message>...: says it under the script's name and exits 1; then also says $fail_verdict.
fail() {
    local name=${0##*/}
    echo "${name%.sh}: $*" >&2
    [[ -z ${fail_verdict:-} ]] || echo "${name%.sh}: $fail_verdict" >&2
    exit 1
}

# The reader of CHANGELOG.md, the version and Debian's control files (cmake/release.py), run by
# Debian's Python whatever python3 comes first on PATH.
release_py() { /usr/bin/python3 "$lib_root/cmake/release.py" "$@"; }

# shellcheck disable=SC2034 # for the scripts that source this
version_pattern='^[0-9]+\.[0-9]+\.[0-9]+$'
# Letters and digits spelt out: a range such as A-Z also takes other letters in most UTF-8 locales.
ascii_alnum=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789

# The cache of Qt for Windows and of its kept source package (scripts/windows-qt.sh).
# shellcheck disable=SC2034
qt_cache=${GIFTBOARD_CACHE:-${XDG_CACHE_HOME:-${HOME:-}/.cache}/giftboard}

# A release's files, one a line, by role; the test release_files holds README's table against it.
release_files() { # <version> <qtbase's Debian version> [<role>...]: those roles' names, or all
    local version=$1 qt=$2 role name
    shift 2
    while read -r role name; do
        if [[ $# -eq 0 || " $* " == *" $role "* ]]; then printf '%s\n' "$name"; fi
    done <<EOF
installer giftboard-$version-win64.exe
portable giftboard-$version-win64.zip
deb giftboard_${version}_amd64.deb
archive giftboard-$version.tar.gz
qt qtbase-opensource-src_$qt.tar
record giftboard-$version.buildinfo
notes RELEASE-NOTES.md
sums SHA256SUMS
unsigned SHA256SUMS.unsigned
signature SHA256SUMS.p7s
EOF
}

# The source archive of a commit, gzip on standard output, whatever the user's git configuration.
source_archive() { # <commit> <version>
    git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
        archive --format=tar --prefix="giftboard-$2/" "$1" | gzip -n -9
}

# "<sha256> <name>.dsc" of the package from the pin file (sha256sum's lines), if it pins one.
pinned_source() { # <package> [<pin file>]
    local pins=${2:-$lib_root/scripts/source-packages.sha256} found
    found=$(grep -E "^[0-9a-f]{64}  ${1}_[${ascii_alnum}.+~-]+[.]dsc\$" "$pins" | sed 's/  / /')
    if [[ $(grep -c . <<<"$found") -ne 1 ]]; then
        echo "${0##*/}: $pins pins no single .dsc of $1" >&2
        return 1
    fi
    printf '%s\n' "$found"
}

# Whether the folder holds the .dsc of the package and exactly the files it lists, each a plain
# file of its checksum. The names may come from a download: only plain names of the package pass.
check_source_folder() { # <folder> <dsc> <package>
    local folder=$1 dsc=$2 package=$3 listing name
    if ! listing=$(release_py dsc-files "$folder/$dsc") || [[ -z $listing ]]; then
        echo "$dsc lists no files" >&2
        return 1
    fi
    if grep -qEv "^[0-9a-f]{64} [0-9]+ ${package}_[${ascii_alnum}.+~-]+\$" <<<"$listing"; then
        echo "$dsc lists an unexpected file name" >&2
        return 1
    fi
    while read -r _ _ name; do
        [[ -f $folder/$name && ! -L $folder/$name ]] || {
            echo "$name is missing or not a plain file" >&2
            return 1
        }
    done <<<"$listing"
    if ! awk '{ print $1 "  " $3 }' <<<"$listing" |
        (cd "$folder" && sha256sum -c --strict --quiet) >&2; then
        echo "the files do not match $dsc" >&2
        return 1
    fi
    if [[ $(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort) != \
        "$( (echo "$dsc" && cut -d' ' -f3 <<<"$listing") | sort)" ]]; then
        echo "the source package holds files its .dsc does not list" >&2
        return 1
    fi
}

# Unpacks the tar (a source package kept as one file) into the empty folder once it holds only
# plain files with plain names of the package, one .dsc among them; prints the .dsc's name.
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

# Whether the tar is the pinned source package: the pinned .dsc and exactly the files it lists.
check_pinned_source() { # <tar> <package> <empty folder> [<pin file>]
    local hash dsc given
    read -r hash dsc < <(pinned_source "$2" "${4:-}") || return 1
    given=$(unpack_source_package "$1" "$3" "$2") || return 1
    if [[ $given != "$dsc" ]] || ! sha256sum -c --strict --quiet --status <<<"$hash  $3/$dsc"; then
        echo "${1##*/} holds another .dsc than the pinned $dsc" >&2
        return 1
    fi
    check_source_folder "$3" "$dsc" "$2"
}

# Keeps the folder's checked files as one tar of the same bytes wherever it is made: sorted names,
# owner 0, mode 644, the date of the package's newest changelog entry.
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

# The pinned source package, checked into the new folder and kept as one tar in the cache folder
# (its name printed): from the tar the named variable gives, else the kept one, else apt.
keep_pinned_source() { # <package> <cache folder> <variable> <new folder>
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
        if ! sha256sum -c --strict --quiet --status <<<"$hash  $folder/$dsc" 2>/dev/null ||
            ! check_source_folder "$folder" "$dsc" "$package"; then
            echo "apt-get source did not give the pinned $dsc and the files it lists; Debian" \
                "may have moved on, or its mirror lacks them: name a kept $package source" \
                "package (the ${dsc%.dsc}.tar a release published) in $variable" >&2
            return 1
        fi
    fi
    # What is published is always the checked files, kept again.
    if [[ -n $given || ! -f $kept ]]; then
        keep_source "$folder" "$kept" || {
            echo "could not keep the source package in $kept" >&2
            return 1
        }
    fi
    printf '%s\n' "$kept"
}

# The file GIFTBOARD_SIGN_PASSWORD_FILE names, printed once it is readable by its owner alone;
# nothing for a certificate without a password.
sign_password_file() {
    local file=${GIFTBOARD_SIGN_PASSWORD_FILE:-} mode
    [[ -n $file ]] || return 0
    if [[ ! -r $file ]]; then
        echo "${0##*/}: cannot read the password file $file" >&2
        return 1
    fi
    mode=$(stat -L -c %a "$file")
    if (((8#$mode & 8#077) != 0)); then
        echo "${0##*/}: the password file $file may be read by others (mode $mode):" \
            "chmod 600 it" >&2
        return 1
    fi
    printf '%s\n' "$file"
}

# The certificate GIFTBOARD_SIGN_PFX names, checked as the signing will use it: readable, opened
# by the password of GIFTBOARD_SIGN_PASSWORD_FILE (checked as above), holding a certificate and its
# key, and in a cipher OpenSSL 3 reads. Says what is wrong and fails otherwise.
sign_check_pfx() {
    local pfx=${GIFTBOARD_SIGN_PFX:-} password_file pass=(-passin pass:) keys
    if [[ ! -r $pfx ]]; then
        echo "${0##*/}: cannot read the certificate '$pfx' (GIFTBOARD_SIGN_PFX)" >&2
        return 1
    fi
    password_file=$(sign_password_file) || return 1
    [[ -z $password_file ]] || pass=(-passin "file:$password_file")
    if ! keys=$(openssl pkcs12 -in "$pfx" "${pass[@]}" -nodes 2>/dev/null); then
        # Older Windows and OpenSSL 1 exports encrypt with RC2-40, which OpenSSL 3 leaves to its
        # legacy provider: the same password opens it there.
        if openssl pkcs12 -legacy -in "$pfx" "${pass[@]}" -noout 2>/dev/null; then
            echo "${0##*/}: $pfx is encrypted with a legacy cipher (RC2-40-CBC), which" \
                "OpenSSL 3 does not read; export it again with AES, for example:" \
                "openssl pkcs12 -legacy -in old.pfx -nodes | openssl pkcs12 -export" \
                "-out new.pfx" >&2
        else
            echo "${0##*/}: the password does not open $pfx, or it is not a PKCS #12 file" >&2
        fi
        return 1
    fi
    if [[ $keys != *"PRIVATE KEY-----"* || $keys != *"BEGIN CERTIFICATE-----"* ]]; then
        echo "${0##*/}: $pfx does not hold both a certificate and its private key" >&2
        return 1
    fi
}
