/*
 * Checks how the two name fields set the titles of their sides' boxes, and what each of the three
 * reset buttons clears or leaves alone. Every row gets its own Widget from init(), is driven by
 * simulated typing and clicks, and loses the Widget again in cleanup(), so no text, count or
 * running clock passes from one row to the next. Widgets are found by their object names, which
 * the data functions hand to the test bodies so that one body serves both sides. A renamed widget
 * in the form therefore has to be renamed in the rows as well.
 */
#include "scoreboardtest.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace scoreboard;

namespace {

// Gives the title as stored, with any '&' still doubled, so expected texts have to carry the
// doubling too.
QString title(const QWidget &board, const char *box)
{
    return child<QGroupBox>(board, box)->title();
}

} // namespace

class TestNamesResets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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

private:
    // Holds the board of the current row only; it is empty between cleanup() and the next init().
    std::unique_ptr<Widget> board;
};

void TestNamesResets::init()
{
    board = std::make_unique<Widget>();
    board->show();
    // Typing and clicking need a window that is really shown. If it does not appear, the failure
    // here makes QtTest skip the body of the row.
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void TestNamesResets::cleanup()
{
    // Destroying the board here, and not by the next assignment in init(), keeps two boards from
    // existing side by side, since make_unique would build the new one before the old one goes.
    board.reset();
}

void TestNamesResets::nameRetitlesItsOwnSide_data()
{
    // The names of the opposite side's boxes travel in the row as well, so the body can check that
    // they stay untouched.
    QTest::addColumn<QByteArray>("nameField");
    QTest::addColumn<QByteArray>("membersBox");
    QTest::addColumn<QByteArray>("buttonBox");
    QTest::addColumn<QByteArray>("otherMembersBox");
    QTest::addColumn<QByteArray>("otherButtonBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("membersTitle");
    QTest::addColumn<QString>("buttonTitle");

    struct Row
    {
        const char *tag;
        const char *typed;
        const char *membersTitle;
        const char *buttonTitle;
    };
    // '&' is doubled so that the title shows it instead of underlining the next letter.
    const Row rows[] = {
        {"nothing typed", "", "队员:", ""},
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
    // Each text is tried on both sides, with the own and the other boxes swapped, so 10 texts give
    // 20 rows.
    for (const Row &row : rows) {
        QTest::addRow("left %s", row.tag)
            << QByteArray("lineEdit1") << QByteArray("groupBox_12") << QByteArray("groupBox_13")
            << QByteArray("groupBox_22") << QByteArray("groupBox_23")
            << QString::fromUtf8(row.typed) << QString::fromUtf8(row.membersTitle)
            << QString::fromUtf8(row.buttonTitle);
        QTest::addRow("right %s", row.tag)
            << QByteArray("lineEdit2") << QByteArray("groupBox_22") << QByteArray("groupBox_23")
            << QByteArray("groupBox_12") << QByteArray("groupBox_13")
            << QString::fromUtf8(row.typed) << QString::fromUtf8(row.membersTitle)
            << QString::fromUtf8(row.buttonTitle);
    }
}

void TestNamesResets::nameRetitlesItsOwnSide()
{
    QFETCH(QByteArray, nameField);
    QFETCH(QByteArray, membersBox);
    QFETCH(QByteArray, buttonBox);
    QFETCH(QByteArray, otherMembersBox);
    QFETCH(QByteArray, otherButtonBox);
    QFETCH(QString, typed);
    QFETCH(QString, membersTitle);
    QFETCH(QString, buttonTitle);

    typeText(field(*board, nameField), typed);
    // The field itself keeps the text unchanged, spaces and single '&' included; only the titles
    // get the doubled form.
    QCOMPARE(field(*board, nameField)->text(), typed);
    QCOMPARE(title(*board, membersBox), membersTitle);
    QCOMPARE(title(*board, buttonBox), buttonTitle);
    // mnemonic() finds a shortcut behind a single '&': "A&B" would yield Alt+B, while "A&&B"
    // yields none. This guards against a name that turns into a keyboard shortcut.
    QVERIFY(QKeySequence::mnemonic(title(*board, membersBox)).isEmpty());
    QVERIFY(QKeySequence::mnemonic(title(*board, buttonBox)).isEmpty());
    // The other side had nothing typed, so it must still show the title from the form and an empty
    // button box.
    QCOMPARE(title(*board, otherMembersBox), formMembersTitle);
    QCOMPARE(title(*board, otherButtonBox), QString());
}

void TestNamesResets::erasedNameLeavesPlainTitles_data()
{
    QTest::addColumn<QByteArray>("nameField");
    QTest::addColumn<QByteArray>("membersBox");
    QTest::addColumn<QByteArray>("buttonBox");

    QTest::newRow("left") << QByteArray("lineEdit1") << QByteArray("groupBox_12")
                          << QByteArray("groupBox_13");
    QTest::newRow("right") << QByteArray("lineEdit2") << QByteArray("groupBox_22")
                           << QByteArray("groupBox_23");
}

void TestNamesResets::erasedNameLeavesPlainTitles()
{
    QFETCH(QByteArray, nameField);
    QFETCH(QByteArray, membersBox);
    QFETCH(QByteArray, buttonBox);

    // Two characters are typed and taken away one by one, 红队, 红, then nothing. The check in
    // between shows that the titles follow each edit, not just the last one.
    QLineEdit *name = field(*board, nameField);
    typeText(name, QStringLiteral("红队"));
    QCOMPARE(title(*board, membersBox), QStringLiteral("红队的成员:"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(title(*board, buttonBox), QStringLiteral("红"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(name->text(), QString());
    // Not the form's "队员:": an erased name has its own title.
    QCOMPARE(title(*board, membersBox), QStringLiteral("成员:"));
    QCOMPARE(title(*board, buttonBox), QString());
}

void TestNamesResets::pastedNameIsShownAsTyped_data()
{
    QTest::addColumn<QByteArray>("nameField");
    QTest::addColumn<QByteArray>("membersBox");
    QTest::addColumn<QByteArray>("buttonBox");
    QTest::addColumn<QString>("pasted");

    const QString letters(100000, QLatin1Char('x'));
    QString mixed;
    // The piece has 4 characters, so 25000 of them match the 100000 of the plain row, and the text
    // is full of '&' to double.
    for (int i = 0; i < 25000; ++i)
        mixed += QStringLiteral("红&9 ");
    QTest::newRow("left letters") << QByteArray("lineEdit1") << QByteArray("groupBox_12")
                                  << QByteArray("groupBox_13") << letters;
    QTest::newRow("right letters") << QByteArray("lineEdit2") << QByteArray("groupBox_22")
                                   << QByteArray("groupBox_23") << letters;
    QTest::newRow("left mixed") << QByteArray("lineEdit1") << QByteArray("groupBox_12")
                                << QByteArray("groupBox_13") << mixed;
    QTest::newRow("right mixed") << QByteArray("lineEdit2") << QByteArray("groupBox_22")
                                 << QByteArray("groupBox_23") << mixed;
}

void TestNamesResets::pastedNameIsShownAsTyped()
{
    QFETCH(QByteArray, nameField);
    QFETCH(QByteArray, membersBox);
    QFETCH(QByteArray, buttonBox);
    QFETCH(QString, pasted);

    enter(field(*board, nameField), pasted);
    QString name = field(*board, nameField)->text();
    QVERIFY(!name.isEmpty());
    // A line edit has a maximum length and may keep only the beginning of the paste. Any non-empty
    // beginning is accepted, and the expected titles are built from what was kept.
    QVERIFY(pasted.startsWith(name));
    // Repeats by hand the doubling the board has to do, so "红&9 " becomes "红&&9 ". The changed
    // copy serves only as the expectation; the field is not touched.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QCOMPARE(title(*board, membersBox), name + QStringLiteral("的成员:"));
    QCOMPARE(title(*board, buttonBox), name);
    QVERIFY(QKeySequence::mnemonic(title(*board, buttonBox)).isEmpty());
}

void TestNamesResets::resetsClearOnlyTheirOwnFields_data()
{
    // The three flags say which group of fields the button empties. Whatever is not flagged must
    // keep its exact value, so a button that clears too much fails just as one that clears too
    // little.
    QTest::addColumn<QByteArray>("reset");
    QTest::addColumn<bool>("clearsNotes");
    QTest::addColumn<bool>("clearsCounts");
    QTest::addColumn<bool>("clearsNames");

    QTest::newRow("清空成员") << QByteArray("pushButton19_3") << true << false << false;
    QTest::newRow("清空计数") << QByteArray("pushButton19_4") << false << true << false;
    QTest::newRow("全部清空") << QByteArray("pushButton19_2") << true << true << true;
}

void TestNamesResets::resetsClearOnlyTheirOwnFields()
{
    QFETCH(QByteArray, reset);
    QFETCH(bool, clearsNotes);
    QFETCH(bool, clearsCounts);
    QFETCH(bool, clearsNames);

    // A contest in progress: notes, names, counts 120 and 80, a typed price, a running clock.
    auto *leftNotes = child<QPlainTextEdit>(*board, "plainTextEdit1");
    auto *rightNotes = child<QPlainTextEdit>(*board, "plainTextEdit2");
    typeText(leftNotes, QStringLiteral("alice 小明"));
    typeText(rightNotes, QStringLiteral("bob"));
    typeText(field(*board, "lineEdit1"), QStringLiteral("红队"));
    typeText(field(*board, "lineEdit2"), QStringLiteral("蓝队"));
    // The seven clicks have to bring the left count to 120 and the right one to 80. The checks
    // that follow confirm this, and the difference of 40, before the reset is tried.
    for (const char *preset : {"pushButton15", "pushButton15", "pushButton13", "pushButton13",
                               "pushButton25", "pushButton24", "pushButton22"})
        click(*board, preset);
    QCOMPARE(label(*board, "label_1")->text(), QStringLiteral("120"));
    QCOMPARE(label(*board, "label_2")->text(), QStringLiteral("80"));
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("40"));
    enter(field(*board, "lineEdit001"), QStringLiteral("77"));
    // Sets 25 seconds, so that the single tick after the start leaves 24, a value that differs
    // from both the typed one and the form's.
    enter(field(*board, "lineEdit_C"), QStringLiteral("25"));
    click(*board, "pushButton16_2");
    tick(*board);

    // Gift names and tooltips are noted before the reset and compared afterwards, so their wording
    // need not be repeated here. The checks for non-empty text keep the left comparisons from
    // passing with nothing against nothing.
    const QString leftGift = label(*board, "label_l")->text();
    const QString rightGift = label(*board, "label_r")->text();
    const QString leftTip = leftNotes->toolTip();
    const QString rightTip = rightNotes->toolTip();
    QVERIFY(!leftGift.isEmpty());
    QVERIFY(!leftTip.isEmpty());

    click(*board, reset);

    QCOMPARE(leftNotes->toPlainText(), clearsNotes ? QString() : QStringLiteral("alice 小明"));
    QCOMPARE(rightNotes->toPlainText(), clearsNotes ? QString() : QStringLiteral("bob"));
    // A cleared count shows no text at all, not "0".
    QCOMPARE(label(*board, "label_1")->text(), clearsCounts ? QString() : QStringLiteral("120"));
    QCOMPARE(label(*board, "label_2")->text(), clearsCounts ? QString() : QStringLiteral("80"));
    QCOMPARE(field(*board, "lineEdit1")->text(), clearsNames ? QString() : QStringLiteral("红队"));
    QCOMPARE(field(*board, "lineEdit2")->text(), clearsNames ? QString() : QStringLiteral("蓝队"));
    // One members title from the left and one button title from the right cover both kinds of
    // title and both sides. A cleared name gives "成员:", the title of an erased name, not the one
    // from the form.
    QCOMPARE(title(*board, "groupBox_12"),
             clearsNames ? QStringLiteral("成员:") : QStringLiteral("红队的成员:"));
    QCOMPARE(title(*board, "groupBox_23"), clearsNames ? QString() : QStringLiteral("蓝队"));

    // Left alone by every reset.
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("40"));
    QCOMPARE(label(*board, "label_l")->text(), leftGift);
    QCOMPARE(label(*board, "label_r")->text(), rightGift);
    QCOMPARE(leftNotes->toolTip(), leftTip);
    QCOMPARE(rightNotes->toolTip(), rightTip);
    QCOMPARE(field(*board, "lineEdit001")->text(), QStringLiteral("77"));
    // Nothing was typed into this price, so it must still hold the value the board opened with.
    QCOMPARE(field(*board, "lineEdit002")->text(), QStringLiteral("6999"));
    QCOMPARE(field(*board, "lineEdit_C")->text(), QStringLiteral("24"));
    QCOMPARE(label(*board, "label_3")->text(), QStringLiteral("24"));
    // No reset stops the clock: the timer goes on and the button still offers to stop it.
    QVERIFY(board->countdownTimer()->isActive());
    QCOMPARE(button(*board, "pushButton16_2")->text(), stopText);

    // Cleared counts count from 0 again, and the old difference gives way at once.
    click(*board, "pushButton11");
    QCOMPARE(label(*board, "label_1")->text(),
             clearsCounts ? QStringLiteral("1") : QStringLiteral("121"));
    // With cleared counts the right side counts as 0, so the difference is 1 - 0 = 1; otherwise it
    // is 121 - 80 = 41.
    QCOMPARE(label(*board, "label_4")->text(),
             clearsCounts ? QStringLiteral("1") : QStringLiteral("41"));
}

void TestNamesResets::clearAllRetitlesOnlyNamedSides_data()
{
    QTest::addColumn<QString>("leftName");
    QTest::addColumn<QString>("rightName");
    QTest::addColumn<QString>("leftMembers");
    QTest::addColumn<QString>("rightMembers");

    // The title of a side whose name has been removed. It differs from formMembersTitle, which a
    // side keeps as long as its name was not edited.
    const QString named = QStringLiteral("成员:");
    QTest::newRow("never named") << QString() << QString() << formMembersTitle << formMembersTitle;
    QTest::newRow("left named") << QStringLiteral("红队") << QString() << named << formMembersTitle;
    QTest::newRow("right named") << QString() << QStringLiteral("蓝队") << formMembersTitle
                                 << named;
    QTest::newRow("both named") << QStringLiteral("红队") << QStringLiteral("蓝队") << named
                                << named;
}

void TestNamesResets::clearAllRetitlesOnlyNamedSides()
{
    QFETCH(QString, leftName);
    QFETCH(QString, rightName);
    QFETCH(QString, leftMembers);
    QFETCH(QString, rightMembers);

    typeText(field(*board, "lineEdit1"), leftName);
    typeText(field(*board, "lineEdit2"), rightName);
    // Clearing a name that is already empty changes nothing, so a side without a name must not be
    // retitled by this click.
    click(*board, "pushButton19_2");
    QCOMPARE(title(*board, "groupBox_12"), leftMembers);
    QCOMPARE(title(*board, "groupBox_22"), rightMembers);
    // The button boxes end up without a title in all four rows, whether or not a name was there
    // before.
    QCOMPARE(title(*board, "groupBox_13"), QString());
    QCOMPARE(title(*board, "groupBox_23"), QString());
}

QTEST_MAIN(TestNamesResets)
#include "tst_names_resets.moc"
