#!/usr/bin/env bash
# Undo and redo while typing Chinese through a real input method (ibus with Pinyin): names, notes
# and a price typed in Pinyin and committed with space or by a click, a step over them, a digit
# typed by mistake and taken back with the field's own Ctrl+Z, then the step's Ctrl+Z and Ctrl+Y,
# with the focus in the field and on a button. The texts are read back from the window.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_commits_with_space
scenario_start --ime
xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard"

chinese() { [[ $1 =~ ^[^a-z0-9]+$ ]]; }
# The focus on a button, and no step: 清空计数 with no counts to clear.
focus_on_a_button() { board_click 1 pushButton19_4; }

field_focus plainTextEdit1 && type_pinyin zhangsan
expect_field "Pinyin committed with space lands in the notes" plainTextEdit1 章三
# The first candidate for "lisi" is the engine's to choose: what it committed is the name.
field_focus lineEdit1 && type_pinyin lisi
name=$(field_text lineEdit1)
check "and in the host name ($name)" chinese "$name"
board_click 1 pushButton19_2
expect_field "全部清空 clears the notes" plainTextEdit1 ""
expect_field "and the host name" lineEdit1 ""

# The digit typed by mistake, and the field's own undo of it.
field_focus plainTextEdit1 && type_keys 7
keys ctrl+z
expect_field "Ctrl+Z in the notes takes the digit back" plainTextEdit1 ""
field_focus plainTextEdit1 && keys ctrl+z
expect_field "the next Ctrl+Z in the notes brings the notes back" plainTextEdit1 章三
expect_field "and the host name" lineEdit1 "$name"
field_focus lineEdit1 && keys ctrl+y
expect_field "Ctrl+Y in the host name clears it again" lineEdit1 ""
expect_field "and the notes" plainTextEdit1 ""

# The same for the host name, with the keys from a button.
field_focus lineEdit1 && type_keys 7 && keys ctrl+z
focus_on_a_button && keys ctrl+z
expect_field "Ctrl+Z from a button, after the name's own Ctrl+Z, brings the name back" lineEdit1 "$name"
focus_on_a_button && keys ctrl+y
expect_field "Ctrl+Y from a button clears it again" lineEdit1 ""
focus_on_a_button && keys ctrl+z
expect_field "and Ctrl+Z brings it back" lineEdit1 "$name"

# A price typed, a gift picked, a digit typed into the new price and taken back.
field_focus lineEdit001 && keys ctrl+a && type_keys 8
open_chooser label_l || fatal "no chooser from the left gift name"
read -r gx gy <<<"$(chooser_point "$(gift 5)")"
pointer_to "$CHOOSER" "$gx" "$gy" && click 1
chooser_and_preview_gone || fatal "the chooser stayed after a pick"
xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard after the pick"
picked=$(field_text lineEdit001)
expect_differ "the pick sets the price" "$picked" 8
field_focus lineEdit001 && type_keys 7 && keys ctrl+z
expect_field "the price's own Ctrl+Z takes the digit back" lineEdit001 "$picked"
field_focus lineEdit001 && keys ctrl+z
expect_field "the next Ctrl+Z brings back the price typed before the pick" lineEdit001 8
field_focus lineEdit001 && keys ctrl+y
expect_field "Ctrl+Y sets the picked gift's price again" lineEdit001 "$picked"

# A composition committed by a click on 清空成员 is what the reset keeps.
field_focus plainTextEdit2 && compose_keys plainTextEdit2 wangwu
board_click 1 pushButton19_3
expect_field "a click on 清空成员 commits the composition and clears the notes" plainTextEdit2 ""
focus_on_a_button && keys ctrl+z
expect_field "Ctrl+Z brings back what was composed" plainTextEdit2 王五
focus_on_a_button && keys ctrl+y
expect_field "Ctrl+Y clears it again" plainTextEdit2 ""
focus_on_a_button && keys ctrl+z
expect_field "and Ctrl+Z brings it back again" plainTextEdit2 王五

# A name taken back with its own Ctrl+Z, then a reset undone from it: Ctrl+Y there redoes the
# reset first, as the newest undo, then the name's typing.
field_focus lineEdit2 && type_pinyin zhangsan && keys ctrl+z
expect_field "the right name's own Ctrl+Z takes it back" lineEdit2 ""
field_focus plainTextEdit1 && compose_keys plainTextEdit1 hong
board_click 1 pushButton19_3
field_focus lineEdit2 && keys ctrl+z
expect_field "Ctrl+Z in the right name, with nothing of its own to undo, undoes the reset" \
    plainTextEdit1 章三红
field_focus lineEdit2 && keys ctrl+y
expect_field "Ctrl+Y there redoes the reset" plainTextEdit1 ""
expect_field "and leaves the name" lineEdit2 ""
field_focus lineEdit2 && keys ctrl+y
expect_field "the next Ctrl+Y redoes the name's typing" lineEdit2 章三
expect_field "and leaves the notes" plainTextEdit1 ""

# Ctrl+Z while composing is the input method's: the board's steps stay where they are.
field_focus plainTextEdit2 && type_keys zhao && keys ctrl+z && keys Escape
expect_field "Ctrl+Z while composing takes back no step (the reset stays)" plainTextEdit2 ""
expect_field "nor the name's typing" lineEdit2 章三
expect_field "and the host name stays" lineEdit1 "$name"
scenario_end
