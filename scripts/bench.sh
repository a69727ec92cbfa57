#!/usr/bin/env bash
# Runs the benchmark programs of an existing build and prints one table of figures, each against
# a baseline measured in the same run. Builds nothing.
#
#   scripts/bench.sh <build-dir> [cycles] [start-up runs]
#
# cycles: repetitions of the in-process operations (default 100000); start-up runs: spawns per
# program and platform (default 15). Start-up is measured on an X server (a private Xvfb at
# 1920x1080 when Xvfb is installed, else $DISPLAY) and on the offscreen platform; everything else
# runs offscreen. A build with CMAKE_BUILD_TYPE=Release gives the figures that count.
set -euo pipefail

if [[ $# -lt 1 || ! -d $1 ]]; then
    echo "usage: $0 <build-dir> [cycles] [start-up runs]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
cycles=${2:-100000}
runs=${3:-15}
bin=$build/bench
for program in bench_startup bench_startup_empty bench_startup_scoreboard bench_operations \
    bench_countdown bench_paste_reset; do
    if [[ ! -x $bin/$program ]]; then
        echo "$bin/$program is missing: build the project with GIFTBOARD_BENCHMARKS=ON first" >&2
        exit 2
    fi
done

work=$(mktemp -d)
# shellcheck source=../tests/session/session.sh
. "$(dirname "$0")/../tests/session/session.sh"
cleanup() {
    session_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Qt wants a private runtime directory; without one it warns on every start.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
session_clear_qt

# An X server for the start-up figures: a private Xvfb without a window manager, as the figures
# in bench/README.md were measured.
x_display=
x_label=
if command -v Xvfb >/dev/null; then
    session_start --no-wm || exit 1
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    x_display=$DISPLAY
    x_label="xcb on Xvfb 1920x1080"
elif [[ -n ${DISPLAY:-} ]]; then
    x_display=$DISPLAY
    x_label="xcb on $DISPLAY"
fi

rows=$work/rows
errors=$work/stderr
: >"$rows"
status=0
run() { # run <seconds allowed> <command...>: collects rows, keeps going after a failure
    local limit=$1
    shift
    if ! timeout --kill-after=10 "$limit" "$@" >>"$rows" 2>>"$errors"; then
        echo "FAILED: ${*##*/}" >&2
        status=1
    fi
}

echo "giftboard benchmarks: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" \
    2>/dev/null || true) build in $build, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ -n $x_display ]]; then
    DISPLAY=$x_display QT_QPA_PLATFORM=xcb run 600 "$bin/bench_startup" "$x_label" "$runs" \
        "$bin/bench_startup_empty" "$bin/bench_startup_scoreboard"
else
    echo "no X server: start-up measured offscreen only" >&2
fi
QT_QPA_PLATFORM=offscreen run 600 "$bin/bench_startup" offscreen "$runs" \
    "$bin/bench_startup_empty" "$bin/bench_startup_scoreboard"
QT_QPA_PLATFORM=offscreen run 7200 "$bin/bench_operations" "$cycles"
QT_QPA_PLATFORM=offscreen run 120 "$bin/bench_countdown"
QT_QPA_PLATFORM=offscreen run 600 "$bin/bench_paste_reset" name
QT_QPA_PLATFORM=offscreen run 600 "$bin/bench_paste_reset" notes

# The table: one row per figure, then the notes.
awk -F'\t' '
    BEGIN { n = 0; split("figure|measured|baseline|ratio|target|met", head, "|")
            for (c = 1; c <= 6; c++) { cell[0, c] = head[c]; width[c] = length(head[c]) } }
    $1 == "row" { n++; for (c = 1; c <= 6; c++) { cell[n, c] = $(c + 1)
                  if (length($(c + 1)) > width[c]) width[c] = length($(c + 1)) } }
    $1 == "note" { notes[++m] = $2 }
    END {
        for (r = 0; r <= n; r++) {
            line = ""
            for (c = 1; c <= 6; c++) line = line sprintf("%-" width[c] "s", cell[r, c]) (c < 6 ? " | " : "")
            print line
            if (r == 0) { rule = ""; for (c = 1; c <= 6; c++) { s = sprintf("%" width[c] "s", ""); gsub(/ /, "-", s); rule = rule s (c < 6 ? "-+-" : "") }; print rule }
        }
        for (k = 1; k <= m; k++) print "* " notes[k]
    }' "$rows"

if [[ -s $errors ]]; then
    echo "messages from the programs:" >&2
    sort "$errors" | uniq -c | sort -rn | head -20 >&2
fi
exit "$status"
