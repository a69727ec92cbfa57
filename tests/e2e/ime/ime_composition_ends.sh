#!/usr/bin/env bash
# A composition that something other than the input method ends lands in its field once, as
# composed, and nothing of it comes later: ended by a click lower in the same notes, by a click on
# 清空成员 (then taken back with Ctrl+Z), by a click into the other name. On Linux ibus commits
# it when Qt asks; under Wine its XIM reaches Qt's Windows input context, which commits what is
# composed when Qt resets it, as Windows' does.
set -u
# shellcheck source=../scenario.sh
. "$(dirname "$0")/../scenario.sh"
scenario_start --ime
xdo windowactivate --sync "$BOARD" || fatal "cannot activate the scoreboard"

focus_on_a_button() { board_click 1 pushButton19_4; }

field_focus plainTextEdit1 && compose_keys plainTextEdit1 hong
read -r x y w h <<<"$(board_rect plainTextEdit1)"
board_click 1 $((x + w / 2)) $((y + h - 10))
# The next checks compare with what the notes hold, so that each shows a fault of its own.
left=$(field_text plainTextEdit1)
expect_eq "a click lower in the notes ends the composition there, landing once" "$left" 红

field_focus plainTextEdit2 && compose_keys plainTextEdit2 wangwu
board_click 1 pushButton19_3
expect_field "a click on 清空成员 ends the composition and clears the notes" plainTextEdit2 ""
before=$(field_look plainTextEdit2)
focus_on_a_button && ctrl_held 5 z field_look_other_than plainTextEdit2 "$before" >/dev/null
expect_field "Ctrl+Z brings back what was composed, once" plainTextEdit2 王五
expect_field "and the other notes as they were" plainTextEdit1 "$left"

field_focus lineEdit1 && compose_keys lineEdit1 zhangsan
board_click 1 lineEdit2
expect_field "a click into the other name ends the composition in the first" lineEdit1 章三
expect_field "and leaves the other name empty" lineEdit2 ""
expect_field "nothing of a composition comes later into the notes" plainTextEdit1 "$left"
scenario_end
