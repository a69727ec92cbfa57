#ifndef BOARDACTION_H
#define BOARDACTION_H

#include "boardwidgets.h"

#include <QMetaType>
#include <QString>

// One click of the operator's on the scoreboard, as a value: a data table names its actions
// before the board exists. A preset or step button of a side, the countdown's button, a reset,
// or a gift chosen for a side.
class BoardAction
{
public:
    enum class Kind { Preset, Step, Countdown, Reset, Gift };

    BoardAction() = default;
    static BoardAction preset(int side, int amount);
    static BoardAction step(int side, Step step);
    static BoardAction countdown();
    static BoardAction reset(Reset reset);
    // The chooser opened on the side's gift name, and the catalogue's entry index picked.
    static BoardAction gift(int side, int index);

    Kind kind() const { return what; }
    int side() const { return onSide; }
    // The preset's amount, the Step or Reset, or the gift's catalogue index.
    int value() const { return amount; }
    // "left +1", "right -", "清空计数", "right gift 游艇"
    QString description() const;

private:
    BoardAction(Kind kind, int side, int value);

    Kind what = Kind::Countdown;
    int onSide = LeftSide;
    int amount = 0;
};

Q_DECLARE_METATYPE(BoardAction)

#endif // BOARDACTION_H
