/*
 * Packs one scoreboard click into a kind, a side and a single int, and words it for messages. The
 * factories cast a Step or Reset to that int, and description() casts it back, so the kind has to
 * be looked at before the int means anything. BoardDriver decodes it by the same rule.
 */
#include "boardaction.h"

#include "catalogue.h"

BoardAction::BoardAction(Kind kind, int side, int value)
    : what(kind)
    , onSide(side)
    , amount(value)
{
}

BoardAction BoardAction::preset(int side, int amount)
{
    return {Kind::Preset, side, amount};
}

BoardAction BoardAction::step(int side, Step step)
{
    return {Kind::Step, side, int(step)};
}

BoardAction BoardAction::countdown()
{
    // LeftSide only fills the slot: a countdown or reset is worded and carried out without its
    // side.
    return {Kind::Countdown, LeftSide, 0};
}

BoardAction BoardAction::reset(Reset reset)
{
    return {Kind::Reset, LeftSide, int(reset)};
}

BoardAction BoardAction::gift(int side, int index)
{
    return {Kind::Gift, side, index};
}

QString BoardAction::description() const
{
    const QString side = onSide == LeftSide ? QStringLiteral("left ") : QStringLiteral("right ");
    switch (what) {
    case Kind::Preset:
        // The form's own labels: "+1" up to "+50", then the bare amounts.
        return side + (amount <= 50 ? QStringLiteral("+%1") : QStringLiteral("%1")).arg(amount);
    case Kind::Step:
        return side + (Step(amount) == Step::Plus ? QLatin1Char('+') : QLatin1Char('-'));
    case Kind::Countdown:
        return QStringLiteral("start/stop");
    case Kind::Reset:
        switch (Reset(amount)) {
        case Reset::Notes:
            return QStringLiteral("清空成员");
        case Reset::Counts:
            return QStringLiteral("清空计数");
        case Reset::All:
            return QStringLiteral("全部清空");
        }
        // Reached when the int matches no case above; the text is then empty.
        break;
    case Kind::Gift:
        return side + QStringLiteral("gift ") + Catalogue::gift(amount).name;
    }
    return {};
}
