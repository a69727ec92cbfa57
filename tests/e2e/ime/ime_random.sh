#!/usr/bin/env bash
# A seeded random session of at least 5 minutes in the real window, typed through a real input
# method (ibus with Pinyin): Pinyin committed with space or by a click, digits, the fields' own
# Ctrl+Z and Ctrl+Y, the board's from a field and from a button, resets and gift picks. After
# every action the notes, the left host name and the left price are read back and checked against
# a model of the undo rule (ime_random.py). The same seed makes the same session; a failure
# prints the seed and the actions that led to it.
#   IME_SEED=<n> (default 25) and IME_SECONDS=<s> (default 300) choose another session.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_commits_with_space
scenario_start --ime
xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard"

# The driver gets the places of what it works, from the forms, and the library's helpers.
export BOARD CHOOSER_SIZE SESSION_PID
places=()
for widget in plainTextEdit1 plainTextEdit2 lineEdit1 lineEdit001 pushButton19_2 pushButton19_3 \
    pushButton19_4 label_l lineEdit_C; do
    places+=("$widget=$(board_point "$widget")")
done
for widget in plainTextEdit1 plainTextEdit2; do places+=("$widget.rect=$(board_rect "$widget")"); done
for index in 1 4 6 13 21; do places+=("gift$index=$(chooser_point "$(gift "$index")")"); done
if "$SESSION_PYTHON" "$(dirname "$0")/ime_random.py" "${IME_SEED:-25}" "${IME_SECONDS:-300}" \
    "${places[@]}"; then
    pass "the random session matched the model after every action"
else
    fail "the random session left the model (above)"
fi
scenario_end
