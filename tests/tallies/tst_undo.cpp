// Undo and redo of the score: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z over button clicks, resets and
// gift picks, alongside the text fields' own undo, within the history's bounds.

#include "scoreboardtest.h"
#include "scorehistory.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace scoreboard;

namespace {

QPlainTextEdit *notes(const QWidget &board, const char *name)
{
    return child<QPlainTextEdit>(board, name);
}

QString textOf(const QWidget &board, const char *name)
{
    QWidget *target = child(board, name);
    if (auto *editor = qobject_cast<QPlainTextEdit *>(target))
        return editor->toPlainText();
    return static_cast<QLineEdit *>(target)->text();
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void giftPickIsTakenBack_data();
    void giftPickIsTakenBack();
    void pickOfTheShownGiftIsNoStep();
    void stepLimitDropsOldestSteps();
    void textBoundDropsOldestSteps();
    void stepBeyondTextBoundEmptiesHistory();

private:
    // Steps kept, undone ones included.
    int steps() const { return board->scoreHistory()->steps(); }
    void act(const QByteArray &action);

    std::unique_ptr<Widget> board;
};

void TestUndo::init()
{
    board = std::make_unique<Widget>();
    QVERIFY(activate(*board));
}

void TestUndo::cleanup()
{
    board.reset();
}

// A button's name clicks it; "label_l 107" picks gift labelEx_107 for the left side.
void TestUndo::act(const QByteArray &action)
{
    const QList<QByteArray> words = action.split(' ');
    if (words.size() == 2) {
        pickGift(*board, words.at(0).constData(), words.at(1).toInt());
        // The window manager gives the focus back to the scoreboard once the chooser is gone.
        QVERIFY(activate(*board));
    } else {
        click(*board, action.constData());
    }
}

void TestUndo::startingGiftsAreNoStep()
{
    const QStringList start = scoreState(*board);
    QCOMPARE(steps(), 0);
    // Nor is a reset with nothing to clear.
    click(*board, "pushButton19_2");
    QCOMPARE(steps(), 0);
    pressKeys(undoKeys);
    pressKeys(redoKeys);
    QCOMPARE(scoreState(*board), start);
}

void TestUndo::stepIsUndoneAndRedone_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QKeySequence>("redo");

    QTest::newRow("left +1") << QByteArray("pushButton11") << redoKeys;
    QTest::newRow("left 350") << QByteArray("pushButton16") << redoShiftKeys;
    QTest::newRow("right +5") << QByteArray("pushButton22") << redoShiftKeys;
    QTest::newRow("right 999") << QByteArray("pushButton29") << redoKeys;
    QTest::newRow("left +") << QByteArray("pushButton_lA") << redoKeys;
    QTest::newRow("left -") << QByteArray("pushButton_lJ") << redoShiftKeys;
    QTest::newRow("right +") << QByteArray("pushButton_rA") << redoShiftKeys;
    QTest::newRow("right -") << QByteArray("pushButton_rJ") << redoKeys;
    QTest::newRow("清空成员") << QByteArray("pushButton19_3") << redoKeys;
    QTest::newRow("清空计数") << QByteArray("pushButton19_4") << redoShiftKeys;
    QTest::newRow("全部清空") << QByteArray("pushButton19_2") << redoKeys;
    QTest::newRow("left gift") << QByteArray("label_l 107") << redoShiftKeys;
    QTest::newRow("right gift") << QByteArray("label_r 117") << redoKeys;
}

// Each step is one step, however many fields it changes: one Ctrl+Z takes all of it back.
void TestUndo::stepIsUndoneAndRedone()
{
    QFETCH(QByteArray, action);
    QFETCH(QKeySequence, redo);

    startContest(*board);
    const QStringList before = scoreState(*board);
    const int stepsBefore = steps();
    act(action);
    const QStringList after = scoreState(*board);
    QVERIFY(after != before);
    QCOMPARE(steps(), stepsBefore + 1);

    pressKeys(undoKeys);
    QCOMPARE(scoreState(*board), before);
    pressKeys(redo);
    QCOMPARE(scoreState(*board), after);
    pressKeys(undoKeys);
    QCOMPARE(scoreState(*board), before);
    // The steps of the contest before it are still there.
    pressKeys(undoKeys);
    QVERIFY(scoreState(*board) != before);
}

void TestUndo::undoKeepsWhatWasTypedSince_data()
{
    QTest::addColumn<QByteArray>("typedInto");
    QTest::addColumn<QString>("typed");

    QTest::newRow("left name") << QByteArray("lineEdit1") << QStringLiteral("红队");
    QTest::newRow("right name") << QByteArray("lineEdit2") << QStringLiteral("blue");
    QTest::newRow("left price") << QByteArray("lineEdit001") << QStringLiteral("7");
    QTest::newRow("seconds") << QByteArray("lineEdit_C") << QStringLiteral("5");
    QTest::newRow("right notes") << QByteArray("plainTextEdit2") << QStringLiteral("bob 小红");
}

// Undo sets only the fields that its step changed, so typing since then stays.
void TestUndo::undoKeepsWhatWasTypedSince()
{
    QFETCH(QByteArray, typedInto);
    QFETCH(QString, typed);

    click(*board, "pushButton11");
    QWidget *target = child(*board, typedInto.constData());
    QTest::mouseClick(target, Qt::LeftButton);
    typeText(target, typed);
    const QString text = textOf(*board, typedInto.constData());
    QVERIFY(text.contains(typed));
    const QString membersTitle = child<QGroupBox>(*board, "groupBox_12")->title();
    click(*board, "pushButton22");
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("4"));

    pressKeys(undoKeys);
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString());
    QCOMPARE(label(*board, "label_2")->text(), QString());
    QCOMPARE(label(*board, "label_4")->text(), QString());
    QCOMPARE(textOf(*board, typedInto.constData()), text);
    QCOMPARE(child<QGroupBox>(*board, "groupBox_12")->title(), membersTitle);

    pressKeys(redoKeys);
    pressKeys(redoKeys);
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("4"));
    QCOMPARE(textOf(*board, typedInto.constData()), text);
}

void TestUndo::newStepDropsRedo()
{
    click(*board, "pushButton11");
    click(*board, "pushButton12");
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));
    click(*board, "pushButton13");
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("11"));

    // The +5 that was undone is gone for good.
    pressKeys(redoKeys);
    pressKeys(redoShiftKeys);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("11"));
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString());
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString());
}

// Undo puts back the difference the board showed, not one worked out anew: empty before the
// first click, and the last one shown after "清空计数".
void TestUndo::differenceComesBackAsShown()
{
    click(*board, "pushButton11");
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_4")->text(), QString());
    pressKeys(redoKeys);
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("1"));

    startContest(*board);
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("41"));
    click(*board, "pushButton19_4");
    click(*board, "pushButton22");
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("5"));
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_2")->text(), QString());
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("41"));
}

void TestUndo::stepKeepsOnlyWhatItChanges_data()
{
    QTest::addColumn<QByteArray>("action");

    QTest::newRow("left +1") << QByteArray("pushButton11");
    QTest::newRow("right 999") << QByteArray("pushButton29");
    QTest::newRow("left +") << QByteArray("pushButton_lA");
    QTest::newRow("right -") << QByteArray("pushButton_rJ");
    QTest::newRow("清空计数") << QByteArray("pushButton19_4");
    QTest::newRow("left gift") << QByteArray("label_l 117");
    QTest::newRow("right gift") << QByteArray("label_r 101");
}

// Long notes and names, which only the resets change, cost a click or a pick nothing in the
// history: it keeps a few short texts, no notes, names or pictures.
void TestUndo::stepKeepsOnlyWhatItChanges()
{
    QFETCH(QByteArray, action);

    startContest(*board);
    const QString member = QStringLiteral("成员 member\n");
    enter(notes(*board, "plainTextEdit1"), member.repeated(10000));
    enter(notes(*board, "plainTextEdit2"), member.repeated(10000));
    enter(field(*board, "lineEdit1"), QString(20000, QLatin1Char('x')));
    const int stepsBefore = steps();
    const qint64 bytesBefore = board->scoreHistory()->keptBytes();

    act(action);
    QCOMPARE(steps(), stepsBefore + 1);
    const qint64 kept = board->scoreHistory()->keptBytes() - bytesBefore;
    QVERIFY2(kept > 0 && kept <= 200, qPrintable(QString::number(kept)));
}

void TestUndo::keysWorkWhateverButtonHasFocus_data()
{
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<QKeySequence>("redo");

    for (const char *name :
         {"pushButton11", "pushButton29", "pushButton_lA", "pushButton_rJ", "pushButton16_2",
          "pushButton19_2", "pushButton19_3", "pushButton19_4"}) {
        QTest::addRow("%s, Ctrl+Y", name) << QByteArray(name) << redoKeys;
        QTest::addRow("%s, Ctrl+Shift+Z", name) << QByteArray(name) << redoShiftKeys;
    }
}

void TestUndo::keysWorkWhateverButtonHasFocus()
{
    QFETCH(QByteArray, focused);
    QFETCH(QKeySequence, redo);

    click(*board, "pushButton11");
    QPushButton *target = button(*board, focused.constData());
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);

    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString());
    QCOMPARE(label(*board, "label_4")->text(), QString());
    pressKeys(redo);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("1"));
}

void TestUndo::fieldKeepsItsOwnUndo_data()
{
    QTest::addColumn<QByteArray>("field");

    for (const char *name : {"lineEdit1", "lineEdit2", "lineEdit001", "lineEdit002", "lineEdit_C",
                             "plainTextEdit1", "plainTextEdit2"})
        QTest::newRow(name) << QByteArray(name);
}

// With typing to take back, the field takes the keys; once it has none, the window does.
void TestUndo::fieldKeepsItsOwnUndo()
{
    QFETCH(QByteArray, field);

    click(*board, "pushButton11");
    QWidget *target = child(*board, field.constData());
    const QString untouched = textOf(*board, field.constData());
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(target, QStringLiteral("42"));
    const QString typed = textOf(*board, field.constData());
    QVERIFY(typed != untouched);

    pressKeys(undoKeys);
    QCOMPARE(textOf(*board, field.constData()), untouched);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));
    pressKeys(redoShiftKeys);
    QCOMPARE(textOf(*board, field.constData()), typed);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));

    pressKeys(undoKeys);
    QCOMPARE(textOf(*board, field.constData()), untouched);
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString());
    QCOMPARE(textOf(*board, field.constData()), untouched);
}

void TestUndo::fieldWithoutHistoryPassesKeysOn_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QKeySequence>("redo");

    for (const char *name : {"lineEdit1", "lineEdit002", "lineEdit_C", "plainTextEdit1"}) {
        QTest::addRow("%s, Ctrl+Y", name) << QByteArray(name) << redoKeys;
        QTest::addRow("%s, Ctrl+Shift+Z", name) << QByteArray(name) << redoShiftKeys;
    }
}

// A field that has nothing of its own to undo or redo does not keep the keys from the window.
void TestUndo::fieldWithoutHistoryPassesKeysOn()
{
    QFETCH(QByteArray, field);
    QFETCH(QKeySequence, redo);

    click(*board, "pushButton21");
    QWidget *target = child(*board, field.constData());
    const QString untouched = textOf(*board, field.constData());
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), target);

    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_2")->text(), QString());
    pressKeys(redo);
    QCOMPARE(label(*board, "label_2")->text(), QStringLiteral("1"));
    QCOMPARE(textOf(*board, field.constData()), untouched);
}

// "全部清空" leaves the name fields without an undo of their own: Ctrl+Z in a cleared name takes
// the whole reset back, the other name, the notes and the counts with it.
void TestUndo::clearedNameComesBackWithItsReset()
{
    startContest(*board);
    const QStringList contest = scoreState(*board);
    click(*board, "pushButton19_2");
    QLineEdit *name = field(*board, "lineEdit1");
    QTest::mouseClick(name, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), name);

    pressKeys(undoKeys);
    QCOMPARE(scoreState(*board), contest);
    QCOMPARE(name->text(), QStringLiteral("红队"));
    QCOMPARE(child<QGroupBox>(*board, "groupBox_12")->title(), QStringLiteral("红队的成员:"));
}

void TestUndo::giftPickIsTakenBack_data()
{
    QTest::addColumn<QByteArray>("giftName");
    QTest::addColumn<QByteArray>("otherName");
    QTest::addColumn<QString>("startingGift");
    QTest::addColumn<QString>("startingPrice");

    QTest::newRow("left") << QByteArray("label_l") << QByteArray("label_r") << "爱心火箭"
                          << "18888";
    QTest::newRow("right") << QByteArray("label_r") << QByteArray("label_l") << "游艇"
                           << "6999";
}

// Two picks on one side come back one at a time, down to the starting gift and no further.
void TestUndo::giftPickIsTakenBack()
{
    QFETCH(QByteArray, giftName);
    QFETCH(QByteArray, otherName);
    QFETCH(QString, startingGift);
    QFETCH(QString, startingPrice);

    startContest(*board);
    QLabel *name = label(*board, giftName.constData());
    const QStringList start = scoreState(*board);
    QCOMPARE(name->text(), startingGift);
    const QString otherGift = label(*board, otherName.constData())->text();

    act(giftName + " 101");
    QCOMPARE(name->text(), QStringLiteral("玫瑰"));
    const QStringList rose = scoreState(*board);
    act(giftName + " 117");
    QCOMPARE(name->text(), QStringLiteral("FreeStyle"));
    const QStringList freeStyle = scoreState(*board);

    pressKeys(undoKeys);
    QCOMPARE(scoreState(*board), rose);
    pressKeys(undoKeys);
    QCOMPARE(scoreState(*board), start);
    QCOMPARE(name->text(), startingGift);
    QVERIFY(name->toolTip().contains(startingGift));
    QCOMPARE(label(*board, otherName.constData())->text(), otherGift);
    QCOMPARE(field(*board, giftName == "label_l" ? "lineEdit001" : "lineEdit002")->text(),
             startingPrice);

    // The starting gift is where undo stops; what comes before it is the contest's +1 and such.
    const int left = steps();
    pressKeys(redoKeys);
    pressKeys(redoShiftKeys);
    QCOMPARE(scoreState(*board), freeStyle);
    QCOMPARE(steps(), left);
}

void TestUndo::pickOfTheShownGiftIsNoStep()
{
    act("label_l 107");
    QCOMPARE(steps(), 1);
    act("label_l 107");
    QCOMPARE(steps(), 1);
    pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_l")->text(), QStringLiteral("爱心火箭"));
}

void TestUndo::stepLimitDropsOldestSteps()
{
    const int clicks = ScoreHistory::stepLimit + 5;
    for (int n = 0; n < clicks; ++n)
        click(*board, "pushButton11");
    QCOMPARE(steps(), ScoreHistory::stepLimit);

    for (int n = 0; n < clicks; ++n)
        pressKeys(undoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("5"));
    for (int n = 0; n < clicks; ++n)
        pressKeys(redoKeys);
    QCOMPARE(label(*board, "label_1")->text(), QString::number(clicks));
}

// Long names pasted and reset again and again: the history keeps no more text than its bound,
// the newest resets, and takes them back newest first.
void TestUndo::textBoundDropsOldestSteps()
{
    QLineEdit *name = field(*board, "lineEdit1");
    const int resets = int(ScoreHistory::byteLimit / (2 * qint64(name->maxLength()))) + 10;
    QStringList names;
    for (int n = 0; n < resets; ++n) {
        enter(name, QStringLiteral("%1 ").arg(n) + QString(100000, QLatin1Char('x')));
        names << name->text();
        click(*board, "pushButton19_2");
        QCOMPARE(name->text(), QString());
        QVERIFY2(board->scoreHistory()->keptBytes() <= ScoreHistory::byteLimit,
                 qPrintable(QString::number(board->scoreHistory()->keptBytes())));
    }
    const int kept = steps();
    QVERIFY(kept > 0);
    QVERIFY(kept < resets);

    // Each undo sets the name its reset erased, newest first, down to the oldest reset kept.
    for (int n = resets - 1; n >= resets - kept; --n) {
        pressKeys(undoKeys);
        QCOMPARE(name->text().left(8), names.at(n).left(8));
        QCOMPARE(name->text(), names.at(n));
    }
    pressKeys(undoKeys);
    QCOMPARE(name->text().left(8), names.at(resets - kept).left(8));
}

// A reset of notes larger than the whole bound cannot be kept, and what came before it would
// not fit around it: the history is emptied rather than kept beyond its bound.
void TestUndo::stepBeyondTextBoundEmptiesHistory()
{
    click(*board, "pushButton11");
    QPlainTextEdit *leftNotes = notes(*board, "plainTextEdit1");
    const QString line = QStringLiteral("member\n");
    enter(leftNotes, line.repeated(int(ScoreHistory::byteLimit / 2 / line.size()) + 1));
    click(*board, "pushButton19_3");
    QCOMPARE(leftNotes->toPlainText(), QString());
    QCOMPARE(steps(), 0);
    QCOMPARE(board->scoreHistory()->keptBytes(), qint64(0));

    pressKeys(undoKeys);
    QCOMPARE(leftNotes->toPlainText(), QString());
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
