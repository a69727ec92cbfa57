#!/usr/bin/env bash
# Checks the .deb that the test deb_build made in the build tree: unpacks it into a temporary
# folder and starts the packaged program under a private X server until its window shows.
# Nothing is installed into the system.
#
#   deb_package.sh <build dir> <version> <manifest> <check_tree.cmake> <bindir> <datadir>
#
# Exit status 77 means a tool is missing and the check was skipped.
set -eu

build=$1 version=$2 manifest=$3 checker=$4 bindir=$5 datadir=$6
cmake=${CMAKE_COMMAND:-cmake}

# shellcheck source=../session/session.sh
. "$(dirname "$0")/../session/session.sh"
report_begin deb_package
session_require "$cmake" dpkg-deb Xvfb xdotool xdpyinfo
session_start --no-wm || fatal "no X server"
tmp=$SESSION_DIR

set -- "$build"/giftboard_"$version"_*.deb
{ [ $# -eq 1 ] && [ -f "$1" ]; } || fatal "expected one giftboard_${version}_*.deb in $build, found: $*"
deb=$1
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = giftboard ] || fatal "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fatal "Version: $(field Version), wanted $version"
case "$(field Depends)" in
*libqt5widgets5*) ;;
*) fatal "Depends lacks libqt5widgets5: $(field Depends)" ;;
esac
# Debian wants a name and an address as Maintainer; no field may name an example domain.
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[a-z]+\>$ ]] \
    || fatal "Maintainer is not a name and an address: $(field Maintainer)"
placeholders=$(dpkg-deb --info "$deb" control \
    | grep -Ei 'example\.(org|com|net)|org\.example' || true)
[ -z "$placeholders" ] || fatal "placeholders in the control file: $placeholders"

# Everything belongs under /usr; a path elsewhere would come from an absolute install rule.
strays=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$strays" ] || fatal "files outside /usr: $strays"

dpkg-deb -x "$deb" "$tmp/root"
"$cmake" -DROOT="$tmp/root/usr" -DMANIFEST="$manifest" -DBINDIR="$bindir" -DDATADIR="$datadir" \
    -DVERSION="$version" -P "$checker" || fatal "unpacked tree"

# The unpacked program on the private X server.
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb session_launch giftboard "$tmp/root/usr/$bindir/giftboard"
window=$(wait_window 30 --name "^$PROGRAM_NAME") \
    || fatal "no window titled $PROGRAM_NAME… within 30 s"
pass "window: $(xdo getwindowname "$window")"
report_end
