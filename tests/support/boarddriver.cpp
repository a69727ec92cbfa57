/*
 * Turns scoreboard actions into mouse and key events on the widgets that its base class
 * BoardWidgets hands out, and reads back what they show. A BoardAction goes through perform(),
 * which sends a gift to chooseGift() and everything else through button() to click(). A gift takes
 * two steps, since the right click has to open the chooser before a label in it can be clicked.
 * The board must be attached first, as BoardTest::init() does.
 */
#include "boarddriver.h"

#include "boardaction.h"
#include "catalogue.h"
#include "picture.h"
#include "qlabelex.h"
#include "testinput.h"
#include "widget.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Why an action could not be carried out; the caller fails or stops.
bool failed(const QString &problem)
{
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    qWarning("%s", qPrintable(problem));
    return false;
}

} // namespace

bool BoardDriver::present(Presentation how, const QPoint &topLeft) const
{
    // A hidden board counts as success, and its position is left alone.
    if (how == Presentation::Hidden)
        return true;
    window()->move(topLeft);
    window()->show();
    if (how == Presentation::Shown)
        return QTest::qWaitForWindowExposed(window());
    // Activation is requested after show() and then waited for, because the window system grants
    // it in its own time.
    QApplication::setActiveWindow(window());
    return QTest::qWaitForWindowActive(window());
}

QString BoardDriver::countText(int side) const
{
    return count(side)->text();
}

QString BoardDriver::differenceText() const
{
    return difference()->text();
}

QString BoardDriver::centreText() const
{
    return centre()->text();
}

QString BoardDriver::secondsText() const
{
    return seconds()->text();
}

QString BoardDriver::membersTitle(int side) const
{
    return membersBox(side)->title();
}

QString BoardDriver::buttonsTitle(int side) const
{
    return buttonsBox(side)->title();
}

bool BoardDriver::countdownRunning() const
{
    return window()->countdownTimer()->isActive();
}

QString BoardDriver::textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    // What is neither a label nor a line edit is taken to be a plain text edit, so callers must
    // pass one of these three.
    return qobject_cast<const QPlainTextEdit *>(widget)->toPlainText();
}

void BoardDriver::click(QWidget *target) const
{
    QTest::mouseClick(target, Qt::LeftButton);
}

bool BoardDriver::clickPreset(int side, int amount) const
{
    // An amount is a free int that may match no button, so this goes through perform(), which
    // checks for null; steps and resets click their button directly.
    return perform(BoardAction::preset(side, amount));
}

void BoardDriver::clickStep(int side, Step step) const
{
    click(stepButton(side, step));
}

void BoardDriver::clickCountdown() const
{
    click(countdownButton());
}

void BoardDriver::clickReset(Reset reset) const
{
    click(resetButton(reset));
}

QPushButton *BoardDriver::button(const BoardAction &action) const
{
    switch (action.kind()) {
    case BoardAction::Kind::Preset:
        return presetButton(action.side(), action.value());
    case BoardAction::Kind::Step:
        return stepButton(action.side(), Step(action.value()));
    case BoardAction::Kind::Countdown:
        return countdownButton();
    case BoardAction::Kind::Reset:
        return resetButton(Reset(action.value()));
    case BoardAction::Kind::Gift:
        break;
    }
    return nullptr;
}

bool BoardDriver::perform(const BoardAction &action) const
{
    // Gifts have to branch off before button(), which returns null for them and would have them
    // reported as having no button.
    if (action.kind() == BoardAction::Kind::Gift)
        return chooseGift(action.side(), action.value());
    QPushButton *target = button(action);
    if (!target)
        return failed(QStringLiteral("no button for %1").arg(action.description()));
    click(target);
    return true;
}

void BoardDriver::type(QWidget *field, const QString &text) const
{
    TestInput::typeText(field, text);
}

void BoardDriver::enter(QWidget *field, const QString &text) const
{
    TestInput::enterText(field, text);
}

bool BoardDriver::startContest() const
{
    type(hostName(LeftSide), QStringLiteral("红队"));
    type(hostName(RightSide), QStringLiteral("蓝队"));
    type(notes(LeftSide), QStringLiteral("alice 小明"));
    type(notes(RightSide), QStringLiteral("bob"));
    // 50 + 50 + 10 + 10 gives 120 on the left, and 50 + 25 + 5 below gives 80 on the right.
    // Nothing is cleared beforehand, so these totals need a board whose counts start at zero.
    for (int amount : {50, 50, 10, 10}) {
        if (!clickPreset(LeftSide, amount))
            return false;
    }
    for (int amount : {50, 25, 5}) {
        if (!clickPreset(RightSide, amount))
            return false;
    }
    return true;
}

QWidget *BoardDriver::opener(int side, OpenFrom from) const
{
    return from == OpenFrom::GiftName ? giftName(side) : TestInput::mouseTarget(notes(side));
}

void BoardDriver::openChooser(int side) const
{
    QWidget *name = giftName(side);
    // The overload takes a screen position, so the centre of the label is mapped at the time of
    // the call and follows a window that has moved.
    openChooser(side, name->mapToGlobal(name->rect().center()));
}

void BoardDriver::openChooser(int side, const QPoint &global, OpenFrom from) const
{
    TestInput::rightClick(opener(side, from), global);
}

void BoardDriver::hoverGift(int index, const QPoint &global) const
{
    TestInput::moveOver(giftLabel(index), global);
}

void BoardDriver::pickGift(int index) const
{
    click(giftLabel(index));
}

bool BoardDriver::pickGift(const QString &name) const
{
    const int index = Catalogue::indexOf(name);
    if (index < 0)
        return failed(QStringLiteral("the catalogue has no gift named %1").arg(name));
    pickGift(index);
    return true;
}

bool BoardDriver::chooseGift(int side, int index) const
{
    openChooser(side);
    // There is no wait here: the chooser has to be visible once the right click returns. Otherwise
    // the next step would click a label in a chooser that is not open.
    if (!chooser()->isVisible())
        return failed(QStringLiteral("a right click on %1 opened no chooser")
                          .arg(giftName(side)->objectName()));
    pickGift(index);
    return true;
}

bool BoardDriver::pressKeys(const QKeySequence &keys) const
{
    if (!TestInput::pressKeys(keys))
        return failed(QStringLiteral("no widget has the focus for %1").arg(keys.toString()));
    return true;
}

// Invoking by name reaches the slot whatever its access. From the window's own thread it runs
// before tick() returns, so its effect can be read straight away, and the timer need not be
// running.
void BoardDriver::tick() const
{
    // The timer's slot, as its timeout calls it.
    QMetaObject::invokeMethod(window(), "timer1");
}
