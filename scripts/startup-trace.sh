#!/usr/bin/env bash
# Where start-up time goes: records each start-up probe of a benchmark build (the scoreboard and
# the empty window, bench/) on a private Xvfb with perf, and prints for each the CPU time of its
# phases from process start to the first painted frame (bench/startup_phases.py). Needs perf
# (Debian's linux-perf); a release build with GIFTBOARD_BENCHMARKS=ON gives the figures that count.
#
#   scripts/startup-trace.sh <build-dir> [runs]     runs per probe, default 10
set -euo pipefail

if [[ $# -lt 1 || ! -x $1/bench/bench_startup_scoreboard ]]; then
    echo "usage: $0 <build-dir with the benchmarks> [runs]" >&2
    exit 2
fi
command -v perf >/dev/null || {
    echo "perf is missing: apt-get install linux-perf" >&2
    exit 2
}
build=$(cd "$1" && pwd)
runs=${2:-10}
here=$(cd "$(dirname "$0")/.." && pwd)

# shellcheck source=../tests/session/session.sh
. "$(dirname "$0")/../tests/session/session.sh"
work=$(mktemp -d)
cleanup() {
    session_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
session_clear_qt
session_start --no-wm || exit 1
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb

for probe in scoreboard empty; do
    for run in $(seq "$runs"); do
        perf record -q -F 5000 -e cpu-clock --call-graph dwarf,32768 -o "$work/$probe.$run" \
            "$build/bench/bench_startup_$probe" >/dev/null 2>&1
    done
    echo "== bench_startup_$probe, $runs runs"
    python3 "$here/bench/startup_phases.py" "$work/$probe".*
done
