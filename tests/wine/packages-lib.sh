# shellcheck shell=bash
# Sourced by the tests of the Windows packages (packages.sh, signed-upgrade.sh): the session
# library, a Wine session in a given locale, and what an installation leaves in the prefix read
# back as a user's Windows would show it: files, Start-menu shortcuts, uninstall entries.
#
#   . tests/wine/packages-lib.sh
#   packages_arguments "<locale>" -- "$@"  # <build dir> <version> <contact number> <locale>
#   report_begin windows_packages_zh
#   packages_session zh_CN.UTF-8 unzip  # tools beyond Wine's; exit 77 when one or the locale lacks
#   install_silently "$installer" || fail "..."
#   uninstall_silently; expect_uninstalled
#
# packages_arguments [<own argument>...] -- "$@"
#                                       the test's arguments: $BUILD, $VERSION, $APP_TITLE
# packages_session <locale> [tool...]   the Wine session; $DRIVE_C, $INSTALL_DIR
# registry <key>                        the key's lines as UTF-8; status 1 when it does not exist, 2
#                                       when it cannot be read
# key_absent <key>                      read, and not there
# shortcuts                             every .lnk of ours, wherever it lies
# uninstall_entries                     every uninstall entry of ours, whatever its key; fails when
#                                       they cannot be read
# no_uninstall_entry                    read, and none
# installed_version                     DisplayVersion of the uninstall entry
# install_silently <installer>; uninstall_silently   /S, and wait for all it started
# expect_uninstalled                    the checks that nothing is left

# shellcheck source=../session/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../session/session.sh"

UNINSTALL_KEY='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
VENDOR_KEY='HKEY_LOCAL_MACHINE\Software\giftboard developers'
BUILD=
VERSION=
APP_TITLE=
DRIVE_C=
INSTALL_DIR=

# The build tree that holds the packages, their version, and the program's window title for the
# build's contact number; with too few arguments, the usage and exit status 2.
# shellcheck disable=SC2034 # the test's
packages_arguments() { # packages_arguments [<own argument>...] -- "$@"
    local own=()
    while [ "$1" != -- ]; do
        own+=("$1")
        shift
    done
    shift
    if [ $# -lt $((3 + ${#own[@]})) ]; then
        echo "usage: $0 <build dir> <version> <contact number>${own[*]:+ ${own[*]}}" >&2
        exit 2
    fi
    BUILD=$1
    VERSION=$2
    APP_TITLE=$(program_title "$3")
}

# Wine takes the Windows language from the locale when it fills the prefix, so the locale is set
# before the session starts, for every Wine program of the test.
packages_session() { # packages_session <locale> [tool...]
    local locale=$1
    shift
    session_require wine wineboot wineserver Xvfb openbox xdpyinfo xprop iconv timeout "$@"
    if ! locale -a | grep -qix "${locale%.UTF-8}.utf8"; then
        echo "SKIP: the locale $locale is missing (scripts/install-deps.sh --windows makes it)"
        exit 77
    fi
    export LANG=$locale LC_ALL=$locale
    session_start_wine || fatal "no X server with a window manager and a Wine prefix"
    DRIVE_C=$WINEPREFIX/drive_c
    INSTALL_DIR="$DRIVE_C/Program Files/Giftboard"
}

# A key as regedit exports it, in UTF-8: status 0 with its lines; 1 when it does not exist (its
# parent was read, without it); 2 when it could not be read (said on standard error), so that a
# check for a key that is gone cannot pass on a reader that reads nothing. regedit writes UTF-16
# whatever the locale; "reg query" would print the Chinese in the console's code page.
registry() { # registry <key>
    local key=$1 file="$SESSION_DIR/registry-${#FUNCNAME[@]}.reg" parent status=0
    rm -f "$file" "$file.utf16"
    timeout 60 wine regedit /E "Z:$file.utf16" "$key" >/dev/null 2>&1
    if [ -s "$file.utf16" ] && iconv -f UTF-16 -t UTF-8 "$file.utf16" | tr -d '\r' >"$file" \
        && grep -qixF "[$key]" "$file"; then
        cat "$file"
        return 0
    fi
    parent=${key%\\*}
    if [ "$parent" = "$key" ]; then
        session_log "cannot read the registry key $key"
        return 2
    fi
    registry "$parent" >"$file.parent" || status=$?
    if [ $status = 0 ] && grep -qixF "[$key]" "$file.parent"; then
        session_log "cannot read the registry key $key, which exists"
        return 2
    fi
    [ $status -le 1 ] && return 1
    return 2
}
key_absent() { # key_absent <key>: read, and not there
    local status=0
    registry "$1" >/dev/null || status=$?
    [ $status = 1 ]
}

shortcuts() { find "$DRIVE_C" -name "*.lnk" -path "*$PROGRAM_NAME*" 2>/dev/null; }

# By name as well as by key, so that an entry an older version left under another key counts.
# Fails when the uninstall entries cannot be read.
uninstall_entries() {
    local entries status=0
    entries=$(registry "$UNINSTALL_KEY") || status=$?
    [ $status -le 1 ] || return 2
    awk -v name="$PROGRAM_NAME" '/^\[/ { key = $0 }
        $0 == "\"DisplayName\"=\"" name "\"" || tolower(key) ~ /giftboard/ { print key }' \
        <<<"$entries" | sort -u
}
no_uninstall_entry() {
    local entries
    entries=$(uninstall_entries) && [ -z "$entries" ]
}

installed_version() {
    registry "$UNINSTALL_KEY\\Giftboard" | sed -n 's/^"DisplayVersion"="\(.*\)"$/\1/p'
}

# The installer's exit status. Its process may end before the work it started (the uninstaller
# of an older version), so this waits until every Wine process of the prefix has ended.
install_silently() { # install_silently <installer>
    local status
    timeout 120 wine "$1" /S
    status=$?
    session_wine_idle 60
    return $status
}

# The uninstaller copies itself away and runs from there; the wait covers that copy.
uninstall_silently() {
    timeout 120 wine "$INSTALL_DIR/Uninstall.exe" /S
    session_wine_idle 60
}

expect_uninstalled() {
    check "uninstalled: no program folder" test ! -e "$INSTALL_DIR"
    check "uninstalled: no Start-menu folder or shortcut" \
        test -z "$(shortcuts)" -a -z "$(find "$DRIVE_C" -type d -name "$PROGRAM_NAME")"
    check "uninstalled: no uninstall entry" no_uninstall_entry
    check "uninstalled: no registry key of ours" key_absent "$VENDOR_KEY"
}
