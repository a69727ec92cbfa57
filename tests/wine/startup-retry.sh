#!/usr/bin/env bash
# The Windows programs' wrapper starts a program once more only when Wine itself failed to start,
# and says so; every other failure fails at once. And the scenarios' launch tells that failure,
# in a background program's log, from any other. A stand-in for `wine` on PATH plays each case:
# what it prints and its status on the first and on any later start.
set -u
# shellcheck source=../session/session.sh
. "$(dirname "$0")/../session/session.sh"
report_begin startup_retry

SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/startup-retry.XXXXXX")
trap 'rm -rf "$SESSION_DIR"' EXIT
mkdir "$SESSION_DIR/bin"
# First start: STANDIN_FIRST_OUT and _ERR printed, STANDIN_FIRST_STATUS returned; later starts the
# same with STANDIN_LATER_*. Every start is counted.
cat >"$SESSION_DIR/bin/wine" <<'EOF'
#!/bin/sh
n=$(($(cat "$STANDIN_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STANDIN_COUNT"
if [ "$n" = 1 ]; then which=FIRST; else which=LATER; fi
eval "out=\$STANDIN_${which}_OUT err=\$STANDIN_${which}_ERR status=\$STANDIN_${which}_STATUS"
[ -z "$out" ] || printf '%s\n' "$out"
[ -z "$err" ] || printf '%s\n' "$err" >&2
exit "$status"
EOF
chmod +x "$SESSION_DIR/bin/wine"
PATH=$SESSION_DIR/bin:$PATH

usd='wine: failed to map the shared user data: c0000018'
ran='PASS   : tst_tallies::initTestCase()'
kernel32='wine: could not load kernel32.dll, status c0000135'
# name | first start: output, error, status | later starts: output, error, status |
# expected: status, starts, said that it started again (yes/no)
cases=(
    "Wine fails to start once||$usd|1|$ran||0|0|2|yes"
    "Wine fails to start twice||$usd|1||$usd|1|1|2|yes"
    "the same failure with another status code||${usd%c0000018}c0000017|1|$ran||0|0|2|yes"
    "the program fails||err:module:import_dll Library foo.dll not found|1|$ran||0|1|1|no"
    "another fatal error of Wine||$kernel32|1|$ran||0|1|1|no"
    "the message after the program's own output|$ran|$usd|1|$ran||0|1|1|no"
    "the message with another status||$usd|3|$ran||0|3|1|no"
    "the message beside another line||$usd
err:virtual:map_view out of memory|1|$ran||0|1|1|no"
    "the program ends silently with 1|||1|$ran||0|1|1|no"
    "the program ends well|$ran||0|$ran||0|0|1|no"
)
for row in "${cases[@]}"; do
    IFS='|' read -r -d '' name STANDIN_FIRST_OUT STANDIN_FIRST_ERR STANDIN_FIRST_STATUS \
        STANDIN_LATER_OUT STANDIN_LATER_ERR STANDIN_LATER_STATUS want_status want_starts \
        want_said <<<"$row" || true
    want_said=${want_said%$'\n'}
    export STANDIN_FIRST_OUT STANDIN_FIRST_ERR STANDIN_FIRST_STATUS STANDIN_LATER_OUT \
        STANDIN_LATER_ERR STANDIN_LATER_STATUS
    export STANDIN_COUNT=$SESSION_DIR/count
    rm -f "$STANDIN_COUNT"
    status=0
    output=$(session_wine_run tst_tallies.exe -o -,txt 2>&1) || status=$?
    said=no
    grep -q 'Wine itself failed to start' <<<"$output" && said=yes
    expect_eq "$name: status" "$status" "$want_status"
    expect_eq "$name: starts" "$(cat "$STANDIN_COUNT")" "$want_starts"
    expect_eq "$name: said that it started again" "$said" "$want_said"
done

# A report written shows that the program ran, whatever Wine printed.
rm -f "$SESSION_DIR/count"
STANDIN_FIRST_OUT='' STANDIN_FIRST_ERR=$usd STANDIN_FIRST_STATUS=1
export STANDIN_FIRST_OUT STANDIN_FIRST_ERR STANDIN_FIRST_STATUS
touch "$SESSION_DIR/report.txt"
status=0
session_wine_run --ran "$SESSION_DIR/report.txt" tst_tallies.exe >/dev/null 2>&1 || status=$?
expect_eq "a written report: status" "$status" 1
expect_eq "a written report: starts" "$(cat "$SESSION_DIR/count")" 1

# A program started in the background whose window never came: its log tells Wine's failure to
# start a process for it (as seen in CI, from the desktop's explorer) from any other.
explorer="00dc:err:virtual:virtual_alloc_first_teb $usd
00dc:err:win:get_desktop_window failed to start explorer c00000e5
00dc:err:winediag:nodrv_CreateWindow Application tried to create a window, but no driver could be loaded."
logs=(
    "the desktop's explorer failed to start|$explorer|yes"
    "the program's own process failed to start|$usd|yes"
    "no driver, for another reason|${explorer#*$'\n'}|no"
    "a program that crashed|wine: Unhandled page fault on read access to 0000000000000000|no"
)
for row in "${logs[@]}"; do
    IFS='|' read -r -d '' name log want <<<"$row" || true
    printf '%s\n' "$log" >"$SESSION_DIR/app.output"
    got=no
    session_wine_start_failed_in "$SESSION_DIR/app.output" && got=yes
    expect_eq "background start, $name: Wine failed to start" "$got" "${want%$'\n'}"
done
report_end
