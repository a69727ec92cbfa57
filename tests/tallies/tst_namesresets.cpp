/*
 * Checks the titles that follow the two name fields and the reach of the three resets, going
 * through the board driver that BoardTest supplies instead of looking widgets up by object name. A
 * side is passed as an int, and 1 - side gives the opposite one, so LeftSide and RightSide have to
 * be 0 and 1. Where the form's own title is expected, a row carries a null QString, and the test
 * reads the real title from the board before it types or clicks anything. That order matters,
 * because afterwards the form's title may be gone.
 */
#include "boardtest.h"
#include "boardtexts.h"
#include "sidegift.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The cases count on a board whose names are still untouched when they begin, since they take the
// form's titles from it or expect empty button titles.
class tst_NamesResets : public BoardTest
{
    Q_OBJECT

private slots:
    void nameRetitlesItsOwnSide_data();
    void nameRetitlesItsOwnSide();
    void erasedNameLeavesPlainTitles_data();
    void erasedNameLeavesPlainTitles();
    void pastedNameIsShownAsTyped_data();
    void pastedNameIsShownAsTyped();
    void resetsClearOnlyTheirOwnFields_data();
    void resetsClearOnlyTheirOwnFields();
    void clearAllRetitlesOnlyNamedSides_data();
    void clearAllRetitlesOnlyNamedSides();
};

// A row per side: the left side's, then the right side's.
static void addSideColumn()
{
    // Rows must stream an int into this column, because QtTest insists on the exact column type;
    // hence the int(LeftSide) casts in the rows.
    QTest::addColumn<int>("side");
}

void tst_NamesResets::nameRetitlesItsOwnSide_data()
{
    addSideColumn();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("membersTitle");
    QTest::addColumn<QString>("buttonTitle");

    struct Row
    {
        const char *tag;
        const char *typed;
        // Null stands for the title the form came with, which is different from an empty title.
        const char *membersTitle;
        const char *buttonTitle;
    };
    // '&' is doubled so that the title shows it instead of underlining the next letter. Typing
    // nothing leaves the form's title.
    const Row rows[] = {
        {"nothing typed", "", nullptr, ""},
        {"chinese", "红队", "红队的成员:", "红队"},
        {"one space", " ", " 的成员:", " "},
        {"untrimmed", "  红 队  ", "  红 队  的成员:", "  红 队  "},
        {"ampersand inside", "A&B", "A&&B的成员:", "A&&B"},
        {"lone ampersand", "&", "&&的成员:", "&&"},
        {"double ampersand", "&&x", "&&&&x的成员:", "&&&&x"},
        {"trailing ampersand", "x&", "x&&的成员:", "x&&"},
        {"full-width digits", "１２", "１２的成员:", "１２"},
        {"sign and digits", "-5", "-5的成员:", "-5"},
    };
    for (const Row &row : rows) {
        // Each text runs once per side, so 10 texts give 20 rows with tags such as "left chinese".
        for (int side : {LeftSide, RightSide}) {
            QTest::addRow("%s %s", side == LeftSide ? "left" : "right", row.tag)
                << side << QString::fromUtf8(row.typed) << QString::fromUtf8(row.membersTitle)
                << QString::fromUtf8(row.buttonTitle);
        }
    }
}

void tst_NamesResets::nameRetitlesItsOwnSide()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(QString, membersTitle);
    QFETCH(QString, buttonTitle);

    // The form's titles, as the board opens.
    const QString otherMembersTitle = board.membersTitle(1 - side);
    // fromUtf8() makes a null QString from the null pointer but an empty, non-null one from "", so
    // isNull() picks out only the row that types nothing.
    if (membersTitle.isNull())
        membersTitle = board.membersTitle(side);
    board.type(board.hostName(side), typed);
    QCOMPARE(board.hostName(side)->text(), typed);
    QCOMPARE(board.membersTitle(side), membersTitle);
    QCOMPARE(board.buttonsTitle(side), buttonTitle);
    // A lone '&' left in the title would make the next letter a shortcut, Alt+B for "A&B"; the
    // doubled form has none.
    QVERIFY(QKeySequence::mnemonic(board.membersTitle(side)).isEmpty());
    QVERIFY(QKeySequence::mnemonic(board.buttonsTitle(side)).isEmpty());
    QCOMPARE(board.membersTitle(1 - side), otherMembersTitle);
    QCOMPARE(board.buttonsTitle(1 - side), QString());
}

void tst_NamesResets::erasedNameLeavesPlainTitles_data()
{
    addSideColumn();
    QTest::newRow("left") << int(LeftSide);
    QTest::newRow("right") << int(RightSide);
}

void tst_NamesResets::erasedNameLeavesPlainTitles()
{
    QFETCH(int, side);

    QLineEdit *name = board.hostName(side);
    board.type(name, QStringLiteral("红队"));
    QCOMPARE(board.membersTitle(side), QStringLiteral("红队的成员:"));
    // The first Backspace leaves 红 and the second leaves nothing, so the titles are checked after
    // a partial and after a complete erasure.
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(board.buttonsTitle(side), QStringLiteral("红"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(name->text(), QString());
    // Not the form's "队员:": an erased name has its own title.
    QCOMPARE(board.membersTitle(side), QStringLiteral("成员:"));
    QCOMPARE(board.buttonsTitle(side), QString());
}

void tst_NamesResets::pastedNameIsShownAsTyped_data()
{
    addSideColumn();
    QTest::addColumn<QString>("pasted");

    const QString letters(100000, QLatin1Char('x'));
    QString mixed;
    // 25000 pieces of 4 characters make 100000, as long as the row of plain letters, with an '&'
    // in each piece.
    for (int i = 0; i < 25000; ++i)
        mixed += QStringLiteral("红&9 ");
    QTest::newRow("left letters") << int(LeftSide) << letters;
    QTest::newRow("right letters") << int(RightSide) << letters;
    QTest::newRow("left mixed") << int(LeftSide) << mixed;
    QTest::newRow("right mixed") << int(RightSide) << mixed;
}

void tst_NamesResets::pastedNameIsShownAsTyped()
{
    QFETCH(int, side);
    QFETCH(QString, pasted);

    board.enter(board.hostName(side), pasted);
    QString name = board.hostName(side)->text();
    QVERIFY(!name.isEmpty());
    // The field may cut a long paste short, so any non-empty beginning passes and the titles are
    // compared with the text it kept.
    QVERIFY(pasted.startsWith(name));
    // Only the local copy is doubled, to match what a title must hold in order to show each '&'
    // once.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QCOMPARE(board.membersTitle(side), name + QStringLiteral("的成员:"));
    QCOMPARE(board.buttonsTitle(side), name);
    QVERIFY(QKeySequence::mnemonic(board.buttonsTitle(side)).isEmpty());
}

void tst_NamesResets::resetsClearOnlyTheirOwnFields_data()
{
    QTest::addColumn<Reset>("reset");
    QTest::addColumn<bool>("clearsNotes");
    QTest::addColumn<bool>("clearsCounts");
    QTest::addColumn<bool>("clearsNames");

    // Notes and Counts each empty one group, and All empties both of them and the names too.
    QTest::newRow("清空成员") << Reset::Notes << true << false << false;
    QTest::newRow("清空计数") << Reset::Counts << false << true << false;
    QTest::newRow("全部清空") << Reset::All << true << true << true;
}

void tst_NamesResets::resetsClearOnlyTheirOwnFields()
{
    QFETCH(Reset, reset);
    QFETCH(bool, clearsNotes);
    QFETCH(bool, clearsCounts);
    QFETCH(bool, clearsNames);

    // A contest in progress: notes, names, counts 120 and 80, a typed price, a running clock.
    QVERIFY(board.startContest());
    QCOMPARE(board.countText(LeftSide), QStringLiteral("120"));
    QCOMPARE(board.countText(RightSide), QStringLiteral("80"));
    QCOMPARE(board.differenceText(), QStringLiteral("40"));
    board.enter(board.price(LeftSide), QStringLiteral("77"));
    board.enter(board.seconds(), QStringLiteral("25"));
    board.clickCountdown();
    // Takes the entered 25 down to 24, so that a clock put back by a reset would be noticed.
    board.tick();

    QPlainTextEdit *leftNotes = board.notes(LeftSide);
    QPlainTextEdit *rightNotes = board.notes(RightSide);
    const QString leftGift = board.giftName(LeftSide)->text();
    const QString rightGift = board.giftName(RightSide)->text();
    const QString leftTip = leftNotes->toolTip();
    const QString rightTip = rightNotes->toolTip();
    // Without these two checks the later comparison of the left gift and tooltip could succeed on
    // empty texts.
    QVERIFY(!leftGift.isEmpty());
    QVERIFY(!leftTip.isEmpty());

    board.clickReset(reset);

    QCOMPARE(leftNotes->toPlainText(), clearsNotes ? QString() : QStringLiteral("alice 小明"));
    QCOMPARE(rightNotes->toPlainText(), clearsNotes ? QString() : QStringLiteral("bob"));
    // An empty text, not "0", is what a cleared count shows.
    QCOMPARE(board.countText(LeftSide), clearsCounts ? QString() : QStringLiteral("120"));
    QCOMPARE(board.countText(RightSide), clearsCounts ? QString() : QStringLiteral("80"));
    QCOMPARE(board.hostName(LeftSide)->text(), clearsNames ? QString() : QStringLiteral("红队"));
    QCOMPARE(board.hostName(RightSide)->text(), clearsNames ? QString() : QStringLiteral("蓝队"));
    QCOMPARE(board.membersTitle(LeftSide),
             clearsNames ? QStringLiteral("成员:") : QStringLiteral("红队的成员:"));
    QCOMPARE(board.buttonsTitle(RightSide), clearsNames ? QString() : QStringLiteral("蓝队"));

    // Left alone by every reset.
    QCOMPARE(board.differenceText(), QStringLiteral("40"));
    QCOMPARE(board.giftName(LeftSide)->text(), leftGift);
    QCOMPARE(board.giftName(RightSide)->text(), rightGift);
    QCOMPARE(leftNotes->toolTip(), leftTip);
    QCOMPARE(rightNotes->toolTip(), rightTip);
    QCOMPARE(board.price(LeftSide)->text(), QStringLiteral("77"));
    // Taken from the table of starting gifts, so a new starting price there needs no change here.
    QCOMPARE(board.price(RightSide)->text(), QString::number(startingGifts[RightSide].price));
    QCOMPARE(board.secondsText(), QStringLiteral("24"));
    QCOMPARE(board.centreText(), QStringLiteral("24"));
    // The countdown runs on through each of the resets, and its button keeps the text for
    // stopping.
    QVERIFY(board.countdownRunning());
    QCOMPARE(board.countdownButton()->text(), BoardTexts::stopCountdown);

    // Cleared counts count from 0 again, and the old difference gives way at once.
    QVERIFY(board.clickPreset(LeftSide, 1));
    QCOMPARE(board.countText(LeftSide), clearsCounts ? QStringLiteral("1") : QStringLiteral("121"));
    // After cleared counts the difference is 1 - 0 = 1, otherwise 121 - 80 = 41.
    QCOMPARE(board.differenceText(), clearsCounts ? QStringLiteral("1") : QStringLiteral("41"));
}

void tst_NamesResets::clearAllRetitlesOnlyNamedSides_data()
{
    QTest::addColumn<QString>("leftName");
    QTest::addColumn<QString>("rightName");
    // Null: the form's title stays.
    QTest::addColumn<QString>("leftMembers");
    QTest::addColumn<QString>("rightMembers");

    const QString named = QStringLiteral("成员:");
    // Left null on purpose: it marks a side that keeps the form's title because its name was not
    // edited.
    const QString form;
    QTest::newRow("never named") << QString() << QString() << form << form;
    QTest::newRow("left named") << QStringLiteral("红队") << QString() << named << form;
    QTest::newRow("right named") << QString() << QStringLiteral("蓝队") << form << named;
    QTest::newRow("both named") << QStringLiteral("红队") << QStringLiteral("蓝队") << named
                                << named;
}

void tst_NamesResets::clearAllRetitlesOnlyNamedSides()
{
    QFETCH(QString, leftName);
    QFETCH(QString, rightName);
    QFETCH(QString, leftMembers);
    QFETCH(QString, rightMembers);

    // Has to come before the typing and the reset, which replace the title of a named side with
    // "成员:".
    if (leftMembers.isNull())
        leftMembers = board.membersTitle(LeftSide);
    if (rightMembers.isNull())
        rightMembers = board.membersTitle(RightSide);
    board.type(board.hostName(LeftSide), leftName);
    board.type(board.hostName(RightSide), rightName);
    // The reset meets an empty field on each side without a name; nothing changes there, so the
    // form's title has to survive.
    board.clickReset(Reset::All);
    QCOMPARE(board.membersTitle(LeftSide), leftMembers);
    QCOMPARE(board.membersTitle(RightSide), rightMembers);
    QCOMPARE(board.buttonsTitle(LeftSide), QString());
    QCOMPARE(board.buttonsTitle(RightSide), QString());
}

QTEST_MAIN(tst_NamesResets)
#include "tst_namesresets.moc"
