// Undo and redo of the score: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z over button clicks, resets and
// gift picks, alongside the text fields' own undo, within the history's bounds.

#include "boardaction.h"
#include "boardstate.h"
#include "boardtest.h"
#include "catalogue.h"
#include "scorehistory.h"
#include "sidegift.h"
#include "testinput.h"
#include "typedfield.h"
#include "widget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The fields that have an undo of their own.
enum class Field { HostName, Price, Seconds, Notes };

// Which of the score's keys the operator presses first after typing.
enum class Direction { Undo, Redo };

const int rose = Catalogue::indexOf(QStringLiteral("玫瑰"));
const int yacht = Catalogue::indexOf(QStringLiteral("游艇"));
const int freeStyle = Catalogue::indexOf(QStringLiteral("FreeStyle"));
const int guardian = Catalogue::indexOf(QStringLiteral("守护之心"));

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Direction)

class tst_Undo : public BoardTest
{
    Q_OBJECT

public:
    tst_Undo()
        : BoardTest(Presentation::Active)
    {
    }

private slots:
    void startingGiftsAreNoStep();
    void stepIsUndoneAndRedone_data();
    void stepIsUndoneAndRedone();
    void undoKeepsWhatWasTypedSince_data();
    void undoKeepsWhatWasTypedSince();
    void newStepDropsRedo();
    void differenceComesBackAsShown();
    void stepKeepsOnlyWhatItChanges_data();
    void stepKeepsOnlyWhatItChanges();
    void keysWorkWhateverButtonHasFocus_data();
    void keysWorkWhateverButtonHasFocus();
    void fieldKeepsItsOwnUndo_data();
    void fieldKeepsItsOwnUndo();
    void fieldWithoutHistoryPassesKeysOn_data();
    void fieldWithoutHistoryPassesKeysOn();
    void clearedNameComesBackWithItsReset();
    void typingSinceAStepStays_data();
    void typingSinceAStepStays();
    void composingFieldIsLeftAlone_data();
    void composingFieldIsLeftAlone();
    void everyUndoKeyFollowsTheRule_data();
    void everyUndoKeyFollowsTheRule();
    void fieldUndoneToAStepIsAtItAgain_data();
    void fieldUndoneToAStepIsAtItAgain();
    void compositionOverASelectionIsAnEdit_data();
    void compositionOverASelectionIsAnEdit();
    void compositionEndsWithTheField_data();
    void compositionEndsWithTheField();
    void pickWhilePriceComposesGivesItsPrice();
    void redoTakesBackTheNewestUndo_data();
    void redoTakesBackTheNewestUndo();
    void redoKeepsTheFieldsTyping_data();
    void redoKeepsTheFieldsTyping();
    void resetUndoneKeepsANewName();
    void giftPickIsTakenBack_data();
    void giftPickIsTakenBack();
    void pickOfTheShownGiftIsNoStep();
    void stepLimitDropsOldestSteps();
    void textBoundDropsOldestSteps();
    void stepBeyondTextBoundIsKept();

private:
    const ScoreHistory *history() const { return board.window()->scoreHistory(); }
    // Steps kept, undone ones included.
    int steps() const { return history()->steps(); }
    QWidget *field(Field field, int side) const;
    // The state with the field, and the titles that follow a host name, as the board shows them
    // now.
    BoardState withShown(BoardState state, Field field, int side) const;
    [[nodiscard]] bool act(const BoardAction &action);
};

QWidget *tst_Undo::field(Field field, int side) const
{
    switch (field) {
    case Field::HostName:
        return board.hostName(side);
    case Field::Price:
        return board.price(side);
    case Field::Seconds:
        return board.seconds();
    case Field::Notes:
        break;
    }
    return board.notes(side);
}

BoardState tst_Undo::withShown(BoardState state, Field field, int side) const
{
    QVector<BoardState::SideField> shown;
    switch (field) {
    case Field::HostName:
        shown = {BoardState::HostName, BoardState::MembersTitle, BoardState::ButtonsTitle};
        break;
    case Field::Price:
        shown = {BoardState::Price};
        break;
    case Field::Notes:
        shown = {BoardState::Notes};
        break;
    case Field::Seconds:
        state.set(BoardState::Seconds, board.secondsText());
        return state;
    }
    const BoardState now = BoardState::of(board);
    for (BoardState::SideField f : shown)
        state.set(side, f, now.value(side, f));
    return state;
}

// The action as the operator takes it; false where it could not be carried out.
bool tst_Undo::act(const BoardAction &action)
{
    // The window manager gives the focus back to the scoreboard once the chooser is gone.
    return board.perform(action) &&
        (action.kind() != BoardAction::Kind::Gift || board.present(Presentation::Active));
}

void tst_Undo::startingGiftsAreNoStep()
{
    const BoardState start = BoardState::of(board);
    QCOMPARE(steps(), 0);
    // Nor is a reset with nothing to clear.
    board.clickReset(Reset::All);
    QCOMPARE(steps(), 0);
    QVERIFY(board.undo());
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), start);
}

void tst_Undo::stepIsUndoneAndRedone_data()
{
    QTest::addColumn<BoardAction>("action");
    QTest::addColumn<QKeySequence>("redo");

    const QKeySequence y = BoardDriver::redoKeys;
    const QKeySequence shiftZ = BoardDriver::redoShiftKeys;
    const int left = LeftSide;
    const int right = RightSide;
    QTest::newRow("left +1") << BoardAction::preset(left, 1) << y;
    QTest::newRow("left 350") << BoardAction::preset(left, 350) << shiftZ;
    QTest::newRow("right +5") << BoardAction::preset(right, 5) << shiftZ;
    QTest::newRow("right 999") << BoardAction::preset(right, 999) << y;
    QTest::newRow("left +") << BoardAction::step(left, Step::Plus) << y;
    QTest::newRow("left -") << BoardAction::step(left, Step::Minus) << shiftZ;
    QTest::newRow("right +") << BoardAction::step(right, Step::Plus) << shiftZ;
    QTest::newRow("right -") << BoardAction::step(right, Step::Minus) << y;
    QTest::newRow("清空成员") << BoardAction::reset(Reset::Notes) << y;
    QTest::newRow("清空计数") << BoardAction::reset(Reset::Counts) << shiftZ;
    QTest::newRow("全部清空") << BoardAction::reset(Reset::All) << y;
    QTest::newRow("left gift") << BoardAction::gift(left, yacht) << shiftZ;
    QTest::newRow("right gift") << BoardAction::gift(right, freeStyle) << y;
}

// Each step is one step, however many fields it changes: one Ctrl+Z takes all of it back.
void tst_Undo::stepIsUndoneAndRedone()
{
    QFETCH(BoardAction, action);
    QFETCH(QKeySequence, redo);

    QVERIFY(board.startContest());
    const BoardState before = BoardState::of(board);
    const int stepsBefore = steps();
    QVERIFY(act(action));
    const BoardState after = BoardState::of(board);
    QVERIFY(after != before);
    QCOMPARE(steps(), stepsBefore + 1);

    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardState::of(board), after);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
    // The steps of the contest before it are still there.
    QVERIFY(board.undo());
    QVERIFY(BoardState::of(board) != before);
}

void tst_Undo::undoKeepsWhatWasTypedSince_data()
{
    QTest::addColumn<Field>("typedInto");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");

    QTest::newRow("left name") << Field::HostName << int(LeftSide) << QStringLiteral("红队");
    QTest::newRow("right name") << Field::HostName << int(RightSide) << QStringLiteral("blue");
    QTest::newRow("left price") << Field::Price << int(LeftSide) << QStringLiteral("7");
    QTest::newRow("seconds") << Field::Seconds << int(LeftSide) << QStringLiteral("5");
    QTest::newRow("right notes") << Field::Notes << int(RightSide) << QStringLiteral("bob 小红");
}

// Undo sets only the fields that its step changed, so typing since then stays.
void tst_Undo::undoKeepsWhatWasTypedSince()
{
    QFETCH(Field, typedInto);
    QFETCH(int, side);
    QFETCH(QString, typed);

    QVERIFY(board.clickPreset(LeftSide, 1));
    QWidget *target = field(typedInto, side);
    QTest::mouseClick(target, Qt::LeftButton);
    board.type(target, typed);
    const QString text = BoardDriver::textOf(target);
    QVERIFY(text.contains(typed));
    const QString membersTitle = board.membersTitle(LeftSide);
    QVERIFY(board.clickPreset(RightSide, 5));
    QCOMPARE(board.differenceText(), QStringLiteral("4"));

    QVERIFY(board.undo());
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QString());
    QCOMPARE(board.countText(RightSide), QString());
    QCOMPARE(board.differenceText(), QString());
    QCOMPARE(BoardDriver::textOf(target), text);
    QCOMPARE(board.membersTitle(LeftSide), membersTitle);

    QVERIFY(board.redo());
    QVERIFY(board.redo());
    QCOMPARE(board.differenceText(), QStringLiteral("4"));
    QCOMPARE(BoardDriver::textOf(target), text);
}

void tst_Undo::newStepDropsRedo()
{
    QVERIFY(board.clickPreset(LeftSide, 1));
    QVERIFY(board.clickPreset(LeftSide, 5));
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QVERIFY(board.clickPreset(LeftSide, 10));
    QCOMPARE(board.countText(LeftSide), QStringLiteral("11"));

    // The +5 that was undone is gone for good.
    QVERIFY(board.redo());
    QVERIFY(board.pressKeys(BoardDriver::redoShiftKeys));
    QCOMPARE(board.countText(LeftSide), QStringLiteral("11"));
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QString());
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QString());
}

// Undo puts back the difference the board showed, not one worked out anew: empty before the
// first click, and the last one shown after "清空计数".
void tst_Undo::differenceComesBackAsShown()
{
    QVERIFY(board.clickPreset(LeftSide, 1));
    QVERIFY(board.undo());
    QCOMPARE(board.differenceText(), QString());
    QVERIFY(board.redo());
    QCOMPARE(board.differenceText(), QStringLiteral("1"));

    QVERIFY(board.startContest());
    QCOMPARE(board.differenceText(), QStringLiteral("41"));
    board.clickReset(Reset::Counts);
    QVERIFY(board.clickPreset(RightSide, 5));
    QCOMPARE(board.differenceText(), QStringLiteral("5"));
    QVERIFY(board.undo());
    QCOMPARE(board.countText(RightSide), QString());
    QCOMPARE(board.differenceText(), QStringLiteral("41"));
}

void tst_Undo::stepKeepsOnlyWhatItChanges_data()
{
    QTest::addColumn<BoardAction>("action");

    QTest::newRow("left +1") << BoardAction::preset(LeftSide, 1);
    QTest::newRow("right 999") << BoardAction::preset(RightSide, 999);
    QTest::newRow("left +") << BoardAction::step(LeftSide, Step::Plus);
    QTest::newRow("right -") << BoardAction::step(RightSide, Step::Minus);
    QTest::newRow("清空计数") << BoardAction::reset(Reset::Counts);
    QTest::newRow("left gift") << BoardAction::gift(LeftSide, freeStyle);
    QTest::newRow("right gift") << BoardAction::gift(RightSide, rose);
}

// Long notes and names, which only the resets change, cost a click or a pick nothing in the
// history: it keeps a few short texts, no notes, names or pictures.
void tst_Undo::stepKeepsOnlyWhatItChanges()
{
    QFETCH(BoardAction, action);

    QVERIFY(board.startContest());
    const QString member = QStringLiteral("成员 member\n");
    board.enter(board.notes(LeftSide), member.repeated(10000));
    board.enter(board.notes(RightSide), member.repeated(10000));
    board.enter(board.hostName(LeftSide), QString(20000, QLatin1Char('x')));
    const int stepsBefore = steps();
    const qint64 bytesBefore = history()->keptBytes();

    QVERIFY(act(action));
    QCOMPARE(steps(), stepsBefore + 1);
    const qint64 kept = history()->keptBytes() - bytesBefore;
    QVERIFY2(kept > 0 && kept <= 200, qPrintable(QString::number(kept)));
}

void tst_Undo::keysWorkWhateverButtonHasFocus_data()
{
    QTest::addColumn<BoardAction>("focused");
    QTest::addColumn<QKeySequence>("redo");

    // Tagged with the form's names of the buttons.
    const struct
    {
        const char *tag;
        BoardAction button;
    } buttons[] = {
        {"pushButton11", BoardAction::preset(LeftSide, 1)},
        {"pushButton29", BoardAction::preset(RightSide, 999)},
        {"pushButton_lA", BoardAction::step(LeftSide, Step::Plus)},
        {"pushButton_rJ", BoardAction::step(RightSide, Step::Minus)},
        {"pushButton16_2", BoardAction::countdown()},
        {"pushButton19_2", BoardAction::reset(Reset::All)},
        {"pushButton19_3", BoardAction::reset(Reset::Notes)},
        {"pushButton19_4", BoardAction::reset(Reset::Counts)},
    };
    for (const auto &button : buttons) {
        QTest::addRow("%s, Ctrl+Y", button.tag) << button.button << BoardDriver::redoKeys;
        QTest::addRow("%s, Ctrl+Shift+Z", button.tag)
            << button.button << BoardDriver::redoShiftKeys;
    }
}

void tst_Undo::keysWorkWhateverButtonHasFocus()
{
    QFETCH(BoardAction, focused);
    QFETCH(QKeySequence, redo);

    QVERIFY(board.clickPreset(LeftSide, 1));
    QPushButton *target = board.button(focused);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);

    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QString());
    QCOMPARE(board.differenceText(), QString());
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QCOMPARE(board.differenceText(), QStringLiteral("1"));
}

// Tagged with the form's names of the fields.
static void addFieldRows()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("side");

    QTest::newRow("lineEdit1") << Field::HostName << int(LeftSide);
    QTest::newRow("lineEdit2") << Field::HostName << int(RightSide);
    QTest::newRow("lineEdit001") << Field::Price << int(LeftSide);
    QTest::newRow("lineEdit002") << Field::Price << int(RightSide);
    QTest::newRow("lineEdit_C") << Field::Seconds << int(LeftSide);
    QTest::newRow("plainTextEdit1") << Field::Notes << int(LeftSide);
    QTest::newRow("plainTextEdit2") << Field::Notes << int(RightSide);
}

void tst_Undo::fieldKeepsItsOwnUndo_data()
{
    addFieldRows();
}

// With typing to take back, the field takes the keys; once it has none, the window does.
void tst_Undo::fieldKeepsItsOwnUndo()
{
    QFETCH(Field, field);
    QFETCH(int, side);

    QVERIFY(board.clickPreset(LeftSide, 1));
    QWidget *target = this->field(field, side);
    const QString untouched = BoardDriver::textOf(target);
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(target, QStringLiteral("42"));
    const QString typed = BoardDriver::textOf(target);
    QVERIFY(typed != untouched);

    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), untouched);
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QVERIFY(board.pressKeys(BoardDriver::redoShiftKeys));
    QCOMPARE(BoardDriver::textOf(target), typed);
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    // Ctrl+Y as well, which a text field on Linux does not take for its redo on its own.
    QVERIFY(board.undo());
    QVERIFY(board.redo());
    QCOMPARE(BoardDriver::textOf(target), typed);
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));

    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), untouched);
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QString());
    QCOMPARE(BoardDriver::textOf(target), untouched);
}

void tst_Undo::fieldWithoutHistoryPassesKeysOn_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("side");
    QTest::addColumn<QKeySequence>("redo");

    // Tagged with the form's names of the fields.
    const struct
    {
        const char *tag;
        Field field;
        int side;
    } fields[] = {
        {"lineEdit1", Field::HostName, LeftSide},
        {"lineEdit002", Field::Price, RightSide},
        {"lineEdit_C", Field::Seconds, LeftSide},
        {"plainTextEdit1", Field::Notes, LeftSide},
    };
    for (const auto &f : fields) {
        QTest::addRow("%s, Ctrl+Y", f.tag) << f.field << f.side << BoardDriver::redoKeys;
        QTest::addRow("%s, Ctrl+Shift+Z", f.tag) << f.field << f.side << BoardDriver::redoShiftKeys;
    }
}

// A field that has nothing of its own to undo or redo does not keep the keys from the window.
void tst_Undo::fieldWithoutHistoryPassesKeysOn()
{
    QFETCH(Field, field);
    QFETCH(int, side);
    QFETCH(QKeySequence, redo);

    QVERIFY(board.clickPreset(RightSide, 1));
    QWidget *target = this->field(field, side);
    const QString untouched = BoardDriver::textOf(target);
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);

    QVERIFY(board.undo());
    QCOMPARE(board.countText(RightSide), QString());
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(board.countText(RightSide), QStringLiteral("1"));
    QCOMPARE(BoardDriver::textOf(target), untouched);
}

// "全部清空" leaves the name fields without an undo of their own: Ctrl+Z in a cleared name takes
// the whole reset back, the other name, the notes and the counts with it.
void tst_Undo::clearedNameComesBackWithItsReset()
{
    QVERIFY(board.startContest());
    const BoardState contest = BoardState::of(board);
    board.clickReset(Reset::All);
    QLineEdit *name = board.hostName(LeftSide);
    QTest::mouseClick(name, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), name);

    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), contest);
    QCOMPARE(name->text(), QStringLiteral("红队"));
    QCOMPARE(board.membersTitle(LeftSide), QStringLiteral("红队的成员:"));
}

void tst_Undo::typingSinceAStepStays_data()
{
    QTest::addColumn<Field>("typedInto");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Direction>("first");
    QTest::addColumn<bool>("typedBack"); // the text the field had before or after the step

    // Tagged with the form's names of the fields. "全部清空" changes the names and the notes, a
    // gift picked the price.
    const struct
    {
        const char *tag;
        Field field;
        int side;
        const char *typed;
    } fields[] = {
        {"lineEdit1", Field::HostName, LeftSide, "新名"},
        {"lineEdit2", Field::HostName, RightSide, "new"},
        {"plainTextEdit1", Field::Notes, LeftSide, "carol 小刚"},
        {"plainTextEdit2", Field::Notes, RightSide, "新成员"},
        {"lineEdit001", Field::Price, LeftSide, "7"},
        {"lineEdit002", Field::Price, RightSide, "520"},
    };
    for (const auto &f : fields) {
        const QString typed = QString::fromUtf8(f.typed);
        QTest::addRow("%s, typed after the step", f.tag)
            << f.field << f.side << typed << Direction::Undo << false;
        QTest::addRow("%s, typed after its undo", f.tag)
            << f.field << f.side << typed << Direction::Redo << false;
    }

    // What the field read before and after the step, typed again: still typing, which the keys
    // leave alone. The first is the operator who picks 玫瑰 for the left side and types the price
    // of the gift before it.
    const struct
    {
        const char *tag;
        Field field;
        int side;
        const char *before;
        const char *after;
    } typedBack[] = {
        {"lineEdit001", Field::Price, LeftSide, "18888", "1"},
        {"lineEdit1", Field::HostName, LeftSide, "红队", ""},
        {"plainTextEdit2", Field::Notes, RightSide, "bob", ""},
    };
    for (const auto &f : typedBack) {
        for (const auto &[which, text] :
             {std::pair("before", f.before), std::pair("after", f.after)}) {
            const QString typed = QString::fromUtf8(text);
            QTest::addRow("%s, its text %s the step typed after the step", f.tag, which)
                << f.field << f.side << typed << Direction::Undo << true;
            QTest::addRow("%s, its text %s the step typed after its undo", f.tag, which)
                << f.field << f.side << typed << Direction::Redo << true;
        }
    }
}

// A text field that the step changed is set back only while it shows what the step left there:
// neither Ctrl+Z nor Ctrl+Y overwrites what was typed into it since, and the rest of the step,
// counts or gift, still comes and goes with the keys.
void tst_Undo::typingSinceAStepStays()
{
    QFETCH(Field, typedInto);
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(Direction, first);
    QFETCH(bool, typedBack);

    QVERIFY(board.startContest());
    const BoardState before = BoardState::of(board);
    QVERIFY(act(typedInto == Field::Price ? BoardAction::gift(side, rose)
                                          : BoardAction::reset(Reset::All)));
    const BoardState after = BoardState::of(board);
    if (first == Direction::Redo)
        QVERIFY(board.undo());

    QWidget *target = field(typedInto, side);
    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);
    board.enter(target, QStringLiteral("草稿"));
    board.enter(target, typed);
    QCOMPARE(BoardDriver::textOf(target), typed);
    // The keys then go to a field with nothing of its own to undo, and on to the window.
    QTest::mouseClick(board.seconds(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), board.seconds());

    const BoardState undone = withShown(before, typedInto, side);
    const BoardState redone = withShown(after, typedInto, side);
    if (!typedBack) {
        QVERIFY(undone != before);
        QVERIFY(redone != after);
    }
    if (first == Direction::Undo) {
        QVERIFY(board.undo());
        QCOMPARE(BoardState::of(board), undone);
    }
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), redone);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), undone);
    QVERIFY(board.pressKeys(BoardDriver::redoShiftKeys));
    QCOMPARE(BoardState::of(board), redone);
}

void tst_Undo::composingFieldIsLeftAlone_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("committed");

    // Tagged with the form's names of the fields.
    QTest::newRow("lineEdit1, committed") << Field::HostName << int(LeftSide) << true;
    QTest::newRow("lineEdit1, withdrawn") << Field::HostName << int(LeftSide) << false;
    QTest::newRow("plainTextEdit2, committed") << Field::Notes << int(RightSide) << true;
    QTest::newRow("plainTextEdit2, withdrawn") << Field::Notes << int(RightSide) << false;
}

// An input method composing (Pinyin) in a field that a reset cleared: the operator is typing
// there, and the undo and redo keys are the input method's, so neither the steps nor the field's
// own history move meanwhile. What the input method commits then is the field's own text, which
// the reset's undo and redo leave; a composition withdrawn leaves the field as the reset left it,
// for the keys.
void tst_Undo::composingFieldIsLeftAlone()
{
    QFETCH(Field, field);
    QFETCH(int, side);
    QFETCH(bool, committed);

    QVERIFY(board.startContest());
    const BoardState contest = BoardState::of(board);
    board.clickReset(Reset::All);
    const BoardState cleared = BoardState::of(board);
    QWidget *target = this->field(field, side);
    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);
    QInputMethodEvent composing(QStringLiteral("hong"), {});
    QApplication::sendEvent(target, &composing);
    for (const QKeySequence &keys : {BoardDriver::undoKeys, BoardDriver::redoKeys,
                                     BoardDriver::redoShiftKeys, BoardDriver::undoKeys}) {
        QVERIFY(board.pressKeys(keys));
        QCOMPARE(BoardState::of(board), cleared);
        QVERIFY(TypedField::of(target)->isComposing());
    }

    if (!committed) {
        QInputMethodEvent withdrawn;
        QApplication::sendEvent(target, &withdrawn);
        QVERIFY(board.undo());
        QCOMPARE(BoardState::of(board), contest);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("红"));
    QApplication::sendEvent(target, &commit);
    QCOMPARE(BoardDriver::textOf(target), QStringLiteral("红"));

    // The keys from a field with nothing of its own to undo.
    QTest::mouseClick(board.seconds(), Qt::LeftButton);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), withShown(contest, field, side));
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), withShown(cleared, field, side));
    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), QStringLiteral("红"));
}

void tst_Undo::everyUndoKeyFollowsTheRule_data()
{
    QTest::addColumn<QKeySequence>("undo");
    QTest::addColumn<QKeySequence>("redo");

    QTest::newRow("the window's keys") << BoardDriver::undoKeys << BoardDriver::redoKeys;
    // Windows' own keys for a field's undo and redo.
    QTest::newRow("Alt+Backspace") << QKeySequence(Qt::ALT + Qt::Key_Backspace)
                                   << QKeySequence(Qt::ALT + Qt::SHIFT + Qt::Key_Backspace);
}

// Whichever key of the platform undoes or redoes in a field, it follows the rule of Ctrl+Z and
// Ctrl+Y: the field's typing first, then the step, and redo takes back the newest undo.
void tst_Undo::everyUndoKeyFollowsTheRule()
{
    QFETCH(QKeySequence, undo);
    QFETCH(QKeySequence, redo);
    if (!QKeySequence::keyBindings(QKeySequence::Undo).contains(undo) ||
        !QKeySequence::keyBindings(QKeySequence::Redo).contains(redo))
        QSKIP("not an undo and redo key of this platform");

    QVERIFY(board.startContest());
    const BoardState contest = BoardState::of(board);
    board.clickReset(Reset::All);
    const BoardState cleared = BoardState::of(board);
    QLineEdit *name = board.hostName(LeftSide);
    QTest::mouseClick(name, Qt::LeftButton);
    board.type(name, QStringLiteral("7"));

    QVERIFY(board.pressKeys(undo));
    QCOMPARE(BoardState::of(board), cleared);
    QVERIFY(board.pressKeys(undo));
    QCOMPARE(BoardState::of(board), contest);
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardState::of(board), cleared);
    QVERIFY(board.pressKeys(undo));
    QCOMPARE(BoardState::of(board), contest);
}

void tst_Undo::fieldUndoneToAStepIsAtItAgain_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("fieldRedo");

    QTest::newRow("notes") << Field::Notes << int(LeftSide) << false;
    QTest::newRow("notes, the field's redo too") << Field::Notes << int(RightSide) << true;
    QTest::newRow("name") << Field::HostName << int(RightSide) << false;
    QTest::newRow("name, the field's redo too") << Field::HostName << int(LeftSide) << true;
    QTest::newRow("price") << Field::Price << int(LeftSide) << false;
    QTest::newRow("price, the field's redo too") << Field::Price << int(RightSide) << true;
}

// A digit typed by mistake after a step that set the field, and taken back with the field's own
// Ctrl+Z: the field is as the step left it, so the next Ctrl+Z takes the step back with the
// field, and Ctrl+Y does it again. The field's own redo and undo of the digit change nothing.
void tst_Undo::fieldUndoneToAStepIsAtItAgain()
{
    QFETCH(Field, field);
    QFETCH(int, side);
    QFETCH(bool, fieldRedo);

    QVERIFY(board.startContest());
    QWidget *target = this->field(field, side);
    board.enter(target, QStringLiteral("章三"));
    const BoardState before = BoardState::of(board);
    // A price is set by a pick; names and notes by a reset.
    if (field == Field::Price)
        QVERIFY(act(BoardAction::gift(side, yacht)));
    else
        board.clickReset(Reset::All);
    const BoardState after = BoardState::of(board);
    QVERIFY(BoardDriver::textOf(target) != QStringLiteral("章三"));

    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_End,
                    field == Field::Notes ? Qt::ControlModifier : Qt::NoModifier);
    board.type(target, QStringLiteral("7"));
    QVERIFY(board.undo());
    if (fieldRedo) {
        QVERIFY(board.redo());
        QVERIFY(BoardDriver::textOf(target).endsWith(QLatin1Char('7')));
        QVERIFY(board.undo());
    }
    QCOMPARE(BoardState::of(board), after);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), after);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
}

void tst_Undo::compositionOverASelectionIsAnEdit_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<bool>("committed");

    QTest::newRow("lineEdit1, withdrawn") << Field::HostName << false;
    QTest::newRow("lineEdit1, committed") << Field::HostName << true;
    QTest::newRow("plainTextEdit1, withdrawn") << Field::Notes << false;
    QTest::newRow("plainTextEdit1, committed") << Field::Notes << true;
}

// A composition that starts over the selected text removes it: that is the operator's edit, even
// when the composition is then withdrawn, and neither Ctrl+Y nor Ctrl+Z of the reset that had
// found the text sets the field again.
void tst_Undo::compositionOverASelectionIsAnEdit()
{
    QFETCH(Field, field);
    QFETCH(bool, committed);

    QVERIFY(board.startContest());
    QWidget *target = this->field(field, LeftSide);
    const QString typed = BoardDriver::textOf(target);
    QVERIFY(!typed.isEmpty());
    board.clickReset(Reset::All);
    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), typed);

    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent composing(QStringLiteral("hong"), {});
    QApplication::sendEvent(target, &composing);
    QCOMPARE(BoardDriver::textOf(target), QString());
    QInputMethodEvent end;
    if (committed)
        end.setCommitString(QStringLiteral("红"));
    QApplication::sendEvent(target, &end);
    const QString edited = BoardDriver::textOf(target);

    QTest::mouseClick(board.seconds(), Qt::LeftButton);
    QVERIFY(board.redo());
    QCOMPARE(BoardDriver::textOf(target), edited);
    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), edited);
}

void tst_Undo::compositionEndsWithTheField_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("end");

    QTest::newRow("notes, focus elsewhere") << Field::Notes << QStringLiteral("focus");
    QTest::newRow("name, focus elsewhere") << Field::HostName << QStringLiteral("focus");
    QTest::newRow("notes, click in it") << Field::Notes << QStringLiteral("click");
    QTest::newRow("name, click in it") << Field::HostName << QStringLiteral("click");
    QTest::newRow("price, window hidden") << Field::Price << QStringLiteral("hide");
}

// Qt may end a composition without telling the field (a click in a line edit drops it when the
// platform commits nothing). Whatever ends it there commits what it showed, as typed, and the
// field is no longer composing: its own Ctrl+Z takes the text back, and then the reset's.
void tst_Undo::compositionEndsWithTheField()
{
    QFETCH(Field, field);
    QFETCH(QString, end);

    QVERIFY(board.startContest());
    const BoardState contest = BoardState::of(board);
    QWidget *target = this->field(field, LeftSide);
    if (field == Field::Price)
        QVERIFY(act(BoardAction::gift(LeftSide, yacht)));
    else
        board.clickReset(Reset::All);
    const BoardState before = BoardState::of(board);
    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent composing(QStringLiteral("ｑｉ"), {});
    QApplication::sendEvent(target, &composing);

    if (end == QLatin1String("focus")) {
        QTest::mouseClick(board.seconds(), Qt::LeftButton);
    } else if (end == QLatin1String("click")) {
        QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    } else {
        board.window()->hide();
        QVERIFY(board.present(Presentation::Active));
    }
    QCOMPARE(BoardDriver::textOf(target), QStringLiteral("ｑｉ"));
    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), contest);
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), before);
}

// A gift picked while the price composes: the pick takes the composition as committed, gives the
// picked gift its price, and Ctrl+Z brings back the gift with what was composed.
void tst_Undo::pickWhilePriceComposesGivesItsPrice()
{
    QLineEdit *price = board.price(LeftSide);
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent composing(QStringLiteral("１２"), {});
    QApplication::sendEvent(price, &composing);
    const QString oldGift = board.giftName(LeftSide)->text();

    QVERIFY(act(BoardAction::gift(LeftSide, yacht)));
    const BoardState picked = BoardState::of(board);
    QCOMPARE(price->text(), QString::number(Catalogue::gift(yacht).price));
    QVERIFY(board.undo());
    QCOMPARE(board.giftName(LeftSide)->text(), oldGift);
    QCOMPARE(price->text(), QStringLiteral("１２"));
    QVERIFY(board.redo());
    QCOMPARE(BoardState::of(board), picked);
}

void tst_Undo::redoTakesBackTheNewestUndo_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QKeySequence>("redo");

    QTest::newRow("name, Ctrl+Y") << Field::HostName << BoardDriver::redoKeys;
    QTest::newRow("notes, Ctrl+Shift+Z") << Field::Notes << BoardDriver::redoShiftKeys;
}

// A field whose own Ctrl+Z took its typing back, then a step undone from it, as it had nothing
// left of its own to undo: the redo keys there redo the step first, then the field's typing.
void tst_Undo::redoTakesBackTheNewestUndo()
{
    QFETCH(Field, field);
    QFETCH(QKeySequence, redo);

    QWidget *target = this->field(field, RightSide);
    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    board.type(target, QStringLiteral("章三"));
    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(target), QString());
    board.type(board.notes(LeftSide), QStringLiteral("王五"));
    board.clickReset(Reset::Notes);
    const BoardState cleared = BoardState::of(board);

    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QVERIFY(board.undo());
    QCOMPARE(BoardDriver::textOf(board.notes(LeftSide)), QStringLiteral("王五"));
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardState::of(board), cleared);
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardDriver::textOf(target), QStringLiteral("章三"));
    QCOMPARE(BoardDriver::textOf(board.notes(LeftSide)), QString());
}

void tst_Undo::redoKeepsTheFieldsTyping_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QKeySequence>("redo");
    QTest::addColumn<bool>("olderStepUndone");

    const QKeySequence windowsRedo(Qt::ALT + Qt::SHIFT + Qt::Key_Backspace);
    for (Field field : {Field::HostName, Field::Price, Field::Notes}) {
        const char *name = field == Field::HostName ? "name"
            : field == Field::Price                 ? "price"
                                                    : "notes";
        for (const auto &[keys, redo] : {std::pair("Ctrl+Y", BoardDriver::redoKeys),
                                         std::pair("Ctrl+Shift+Z", BoardDriver::redoShiftKeys),
                                         std::pair("Alt+Shift+Backspace", windowsRedo)}) {
            for (bool older : {false, true})
                QTest::addRow("%s, %s%s", name, keys, older ? ", an older step undone" : "")
                    << field << redo << older;
        }
    }
}

// Typing taken back, then the step that had set the field: the step's redo gives the field its
// own redo back, so the next redo brings back the typing, and an older step undone before the
// typing is redone only after it.
void tst_Undo::redoKeepsTheFieldsTyping()
{
    QFETCH(Field, field);
    QFETCH(QKeySequence, redo);
    QFETCH(bool, olderStepUndone);
    if (redo != BoardDriver::redoKeys && redo != BoardDriver::redoShiftKeys &&
        !QKeySequence::keyBindings(QKeySequence::Redo).contains(redo))
        QSKIP("not a redo key of this platform");

    const int side = RightSide;
    QWidget *target = this->field(field, side);
    // A price is set by a pick; names and notes by a reset.
    if (field == Field::Price) {
        QVERIFY(act(BoardAction::gift(side, rose)));
    } else {
        board.enter(target, QStringLiteral("jc"));
    }
    const BoardState before = BoardState::of(board);
    if (field == Field::Price)
        QVERIFY(act(BoardAction::gift(side, guardian)));
    else
        board.clickReset(Reset::All);
    const BoardState set = BoardState::of(board);
    if (olderStepUndone) {
        board.clickStep(LeftSide, Step::Plus);
        QVERIFY(board.undo());
    }
    const QString leftCount = board.countText(LeftSide);

    QTest::mouseClick(TestInput::mouseTarget(target), Qt::LeftButton);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    const QString typedText =
        field == Field::Price ? QStringLiteral("999999999") : QStringLiteral("红队");
    board.type(target, typedText);
    QCOMPARE(BoardDriver::textOf(target), typedText);
    const BoardState typed = BoardState::of(board);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), set);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), before);
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardState::of(board), set);
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(BoardState::of(board), typed);
    QCOMPARE(board.countText(LeftSide), leftCount);

    // Nothing newer left: the older step comes again, and the typing stays.
    QVERIFY(board.pressKeys(redo));
    QCOMPARE(board.countText(LeftSide) != leftCount, olderStepUndone);
    QCOMPARE(BoardDriver::textOf(target), typedText);
}

// As an operator would: a contest reset, a new name typed, a click on the other side, then the
// click and the reset taken back and the reset done again. The counts and notes come and go; the
// new name stays throughout.
void tst_Undo::resetUndoneKeepsANewName()
{
    QLineEdit *name = board.hostName(LeftSide);
    QTest::mouseClick(name, Qt::LeftButton);
    board.type(name, QStringLiteral("旧名"));
    board.type(board.notes(LeftSide), QStringLiteral("alice 小明"));
    board.type(board.notes(RightSide), QStringLiteral("bob"));
    QVERIFY(board.clickPreset(LeftSide, 1));
    const BoardState contest = BoardState::of(board);
    board.clickReset(Reset::All);
    QTest::mouseClick(name, Qt::LeftButton);
    board.type(name, QStringLiteral("新名"));
    QVERIFY(board.clickPreset(RightSide, 1));
    QCOMPARE(board.countText(RightSide), QStringLiteral("1"));

    QVERIFY(board.undo());
    QVERIFY(board.undo());
    QCOMPARE(name->text(), QStringLiteral("新名"));
    QCOMPARE(board.membersTitle(LeftSide), QStringLiteral("新名的成员:"));
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QCOMPARE(board.notes(LeftSide)->toPlainText(), QStringLiteral("alice 小明"));
    QCOMPARE(BoardState::of(board), withShown(contest, Field::HostName, LeftSide));

    QVERIFY(board.redo());
    QCOMPARE(name->text(), QStringLiteral("新名"));
    QCOMPARE(board.countText(LeftSide), QString());
    QCOMPARE(board.notes(LeftSide)->toPlainText(), QString());
    QCOMPARE(board.notes(RightSide)->toPlainText(), QString());
}

void tst_Undo::giftPickIsTakenBack_data()
{
    QTest::addColumn<int>("side");

    QTest::newRow("left") << int(LeftSide);
    QTest::newRow("right") << int(RightSide);
}

// Two picks on one side come back one at a time, down to the starting gift and no further.
void tst_Undo::giftPickIsTakenBack()
{
    QFETCH(int, side);
    const QString startingGift = giftNameFromPath(startingGifts[side].path);

    QVERIFY(board.startContest());
    QLabel *name = board.giftName(side);
    const BoardState start = BoardState::of(board);
    QCOMPARE(name->text(), startingGift);
    const QString otherGift = board.giftName(1 - side)->text();

    QVERIFY(act(BoardAction::gift(side, rose)));
    QCOMPARE(name->text(), QStringLiteral("玫瑰"));
    const BoardState roseShown = BoardState::of(board);
    QVERIFY(act(BoardAction::gift(side, freeStyle)));
    QCOMPARE(name->text(), QStringLiteral("FreeStyle"));
    const BoardState freeStyleShown = BoardState::of(board);

    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), roseShown);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), start);
    QCOMPARE(name->text(), startingGift);
    QVERIFY(name->toolTip().contains(startingGift));
    QCOMPARE(board.giftName(1 - side)->text(), otherGift);
    QCOMPARE(board.price(side)->text(), QString::number(startingGifts[side].price));

    // The starting gift is where undo stops; what comes before it is the contest's +1 and such.
    const int left = steps();
    QVERIFY(board.redo());
    QVERIFY(board.pressKeys(BoardDriver::redoShiftKeys));
    QCOMPARE(BoardState::of(board), freeStyleShown);
    QCOMPARE(steps(), left);
}

void tst_Undo::pickOfTheShownGiftIsNoStep()
{
    QVERIFY(act(BoardAction::gift(LeftSide, yacht)));
    QCOMPARE(steps(), 1);
    QVERIFY(act(BoardAction::gift(LeftSide, yacht)));
    QCOMPARE(steps(), 1);
    QVERIFY(board.undo());
    QCOMPARE(board.giftName(LeftSide)->text(), giftNameFromPath(startingGifts[LeftSide].path));
}

void tst_Undo::stepLimitDropsOldestSteps()
{
    const int clicks = ScoreHistory::stepLimit + 5;
    for (int n = 0; n < clicks; ++n)
        QVERIFY(board.clickPreset(LeftSide, 1));
    QCOMPARE(steps(), ScoreHistory::stepLimit);

    for (int n = 0; n < clicks; ++n)
        QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("5"));
    for (int n = 0; n < clicks; ++n)
        QVERIFY(board.redo());
    QCOMPARE(board.countText(LeftSide), QString::number(clicks));
}

// Long names pasted, counted and reset again and again: the history keeps no more text than its
// bound, the newest steps, and takes them back newest first. The newest reset brings back its name;
// each older one brings back the count it cleared but leaves the name typed after it.
void tst_Undo::textBoundDropsOldestSteps()
{
    QLineEdit *name = board.hostName(LeftSide);
    const int resets = int(ScoreHistory::byteLimit / (2 * qint64(name->maxLength()))) + 10;
    QStringList names;
    for (int n = 0; n < resets; ++n) {
        board.enter(name, QStringLiteral("%1 ").arg(n) + QString(100000, QLatin1Char('x')));
        names << name->text();
        QVERIFY(board.clickPreset(LeftSide, 1));
        board.clickReset(Reset::All);
        QCOMPARE(name->text(), QString());
        QCOMPARE(board.countText(LeftSide), QString());
        QVERIFY2(history()->keptBytes() <= ScoreHistory::byteLimit,
                 qPrintable(QString::number(history()->keptBytes())));
    }
    const int kept = steps();
    QVERIFY(kept > 1);
    QVERIFY(kept < 2 * resets);

    QVERIFY(board.undo());
    QCOMPARE(name->text().left(8), names.last().left(8));
    QCOMPARE(name->text(), names.last());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    // Newest first: a click, then the reset before it, down to the oldest step kept.
    for (int k = 1; k < kept; ++k) {
        QVERIFY(board.undo());
        QCOMPARE(board.countText(LeftSide), k % 2 ? QString() : QStringLiteral("1"));
        QVERIFY(name->text() == names.last());
    }
    // Nothing older is kept.
    const BoardState oldest = BoardState::of(board);
    QVERIFY(board.undo());
    QCOMPARE(BoardState::of(board), oldest);
}

// A reset of notes larger than the whole bound is kept, alone: it holds no more than the notes
// did a moment before. The steps before it go, and the next step pushes it out in turn.
void tst_Undo::stepBeyondTextBoundIsKept()
{
    QVERIFY(board.clickPreset(LeftSide, 1));
    QPlainTextEdit *leftNotes = board.notes(LeftSide);
    const QString line = QStringLiteral("member\n");
    board.enter(leftNotes, line.repeated(int(ScoreHistory::byteLimit / 2 / line.size()) + 1));
    const QString notes = leftNotes->toPlainText();
    QVERIFY(2 * qint64(notes.size()) > ScoreHistory::byteLimit);
    board.clickReset(Reset::Notes);
    QCOMPARE(leftNotes->toPlainText(), QString());
    QCOMPARE(steps(), 1);
    QVERIFY(history()->keptBytes() > ScoreHistory::byteLimit);

    QVERIFY(board.undo());
    QVERIFY(leftNotes->toPlainText() == notes);
    // The click before it is gone.
    QVERIFY(board.undo());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QVERIFY(leftNotes->toPlainText() == notes);
    QVERIFY(board.redo());
    QCOMPARE(leftNotes->toPlainText(), QString());

    QVERIFY(board.clickPreset(RightSide, 5));
    QCOMPARE(steps(), 1);
    QVERIFY(history()->keptBytes() <= ScoreHistory::byteLimit);
    QVERIFY(board.undo());
    QVERIFY(board.undo());
    QCOMPARE(board.countText(RightSide), QString());
    QCOMPARE(leftNotes->toPlainText(), QString());
}

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
