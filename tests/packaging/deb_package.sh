#!/bin/sh
# Builds the .deb from the build tree, unpacks it into a temporary folder and starts the packaged
# program under a private X server until its window shows. Nothing is installed into the system.
#
#   deb_package.sh <build dir> <version> <manifest> <check_tree.cmake> <bindir> <datadir>
#
# Exit status 77 means a tool is missing and the check was skipped.
set -eu

build=$1 version=$2 manifest=$3 checker=$4 bindir=$5 datadir=$6
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}
title_prefix='青禾陌陌主播计数器'

for tool in "$cmake" "$cpack" dpkg-deb Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool not found"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/giftboard-deb.XXXXXX")
xvfb_pid=
app_pid=

# Ends a process we started: politely, then by force after five seconds.
stop() {
    kill "$1" 2>/dev/null || return 0
    i=0
    while kill -0 "$1" 2>/dev/null && [ $i -lt 50 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    [ -z "$app_pid" ] || stop "$app_pid"
    [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Package and unpack.
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    fail "cpack -G DEB"
fi
set -- "$tmp"/out/*.deb
{ [ $# -eq 1 ] && [ -f "$1" ]; } || fail "expected one .deb in $tmp/out, found: $*"
deb=$1
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = giftboard ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), wanted $version"
case "$(field Depends)" in
*libqt5widgets5*) ;;
*) fail "Depends lacks libqt5widgets5: $(field Depends)" ;;
esac

# Everything belongs under /usr; a path elsewhere would come from an absolute install rule.
strays=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$strays" ] || fail "files outside /usr: $strays"

dpkg-deb -x "$deb" "$tmp/root"
"$cmake" -DROOT="$tmp/root/usr" -DMANIFEST="$manifest" -DBINDIR="$bindir" -DDATADIR="$datadir" \
    -DVERSION="$version" -P "$checker" || fail "unpacked tree"

# Start the unpacked program on a private X server; Xvfb picks a free display itself.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
i=0
until grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log"; fail "Xvfb exited"; }
    [ $i -lt 100 ] || fail "Xvfb gave no display within 10 s"
    sleep 0.1
    i=$((i + 1))
done
display=":$(cat "$tmp/display")"

env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    "$tmp/root/usr/$bindir/giftboard" >"$tmp/app.log" 2>&1 &
app_pid=$!

# xdotool matches the title as a regular expression, which needs a UTF-8 locale for Chinese.
i=0
while :; do
    window=$(DISPLAY="$display" LC_ALL=C.UTF-8 \
        xdotool search --onlyvisible --name "^$title_prefix" 2>/dev/null | head -n 1)
    [ -z "$window" ] || break
    kill -0 "$app_pid" 2>/dev/null || { cat "$tmp/app.log"; fail "the program exited"; }
    [ $i -lt 300 ] || { cat "$tmp/app.log"; fail "no window titled $title_prefix… within 30 s"; }
    sleep 0.1
    i=$((i + 1))
done
echo "window: $(DISPLAY="$display" xdotool getwindowname "$window")"
echo "PASS"
