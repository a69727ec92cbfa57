// The test support library itself: that the driver finds the widgets it says and names those it
// cannot, that a state tells its differences, that every test function gets a board afresh, and
// that what goes wrong in the fixture or the driver fails the test where it happened.

#include "boardaction.h"
#include "boardstate.h"
#include "boardtest.h"
#include "catalogue.h"
#include "picture.h"
#include "qlabelex.h"
#include "scorehistory.h"
#include "widget.h"
#include "zoom.h"

#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class tst_TestSupport : public BoardTest
{
    Q_OBJECT

private slots:
    void attachNamesWhatIsMissing_data();
    void attachNamesWhatIsMissing();
    void buttonsAreTheOnesTheirNamesSay();
    void catalogueEntriesHaveTheirLabels();
    void stateTellsWhatDiffers();
    void impossibleActionsReturnFalse();
    // In this order: the second finds none of what the first left.
    void leaveTheBoardInUse();
    void nextFunctionStartsAfresh();
    void failuresFailWhereTheyHappen();
};

void tst_TestSupport::attachNamesWhatIsMissing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("missing");

    QTest::newRow("a count") << "board"
                             << "label_1"
                             << "QLabel label_1";
    QTest::newRow("notes") << "board"
                           << "plainTextEdit2"
                           << "QPlainTextEditEx plainTextEdit2";
    QTest::newRow("a preset") << "board"
                              << "pushButton26"
                              << "QPushButton pushButton26";
    QTest::newRow("a gift") << "chooser" << Catalogue::labelName(6) << "QLabelEx labelEx_107";
    QTest::newRow("the preview's price") << "preview"
                                         << "label_price"
                                         << "QLabel label_price";
}

void tst_TestSupport::attachNamesWhatIsMissing()
{
    QFETCH(QString, window);
    QFETCH(QString, renamed);
    QFETCH(QString, missing);

    QWidget *parent = window == "board" ? static_cast<QWidget *>(board.window())
        : window == "chooser"           ? static_cast<QWidget *>(board.chooser())
                                        : static_cast<QWidget *>(board.preview());
    parent->findChild<QWidget *>(renamed)->setObjectName("renamed");
    BoardWidgets widgets;
    QCOMPARE(widgets.attach(board.window()), QStringList {missing});
}

void tst_TestSupport::buttonsAreTheOnesTheirNamesSay()
{
    for (int side : {LeftSide, RightSide}) {
        for (int amount : BoardDriver::presetAmounts) {
            QPushButton *preset = board.presetButton(side, amount);
            QCOMPARE(preset->text().toInt(), amount);
            QVERIFY(board.buttonsBox(side)->isAncestorOf(preset));
        }
        QCOMPARE(board.stepButton(side, Step::Plus)->text(), QStringLiteral("+"));
        QCOMPARE(board.stepButton(side, Step::Minus)->text(), QStringLiteral("-"));
        QVERIFY(board.buttonsBox(side)->isAncestorOf(board.stepButton(side, Step::Plus)));
        QVERIFY(board.buttonsBox(side)->isAncestorOf(board.stepButton(side, Step::Minus)));
    }
    QCOMPARE(board.resetButton(Reset::Notes)->text(), QStringLiteral("清空成员"));
    QCOMPARE(board.resetButton(Reset::Counts)->text(), QStringLiteral("清空计数"));
    QCOMPARE(board.resetButton(Reset::All)->text(), QStringLiteral("全部清空"));
}

void tst_TestSupport::catalogueEntriesHaveTheirLabels()
{
    for (int k = 0; k < giftCount; ++k) {
        QCOMPARE(Catalogue::indexOf(Catalogue::gift(k).name), k);
        QCOMPARE(board.giftLabel(k)->toolTip(), Catalogue::gift(k).name);
    }
    QCOMPARE(Catalogue::indexOf("no such gift"), -1);
}

void tst_TestSupport::stateTellsWhatDiffers()
{
    const BoardState before = BoardState::of(board);
    QVERIFY(board.clickPreset(LeftSide, 5));
    const BoardState after = BoardState::of(board);

    const auto [was, is] = before.differences(after);
    QCOMPARE(was, (QStringList {"left count \"\"", "difference \"\""}));
    QCOMPARE(is, (QStringList {"left count \"5\"", "difference \"5\""}));
    QCOMPARE(after.side(RightSide), before.side(RightSide));
    QCOMPARE(after.only(before.side(LeftSide)).value(LeftSide, BoardState::Count),
             QStringLiteral("5"));
    QEXPECT_FAIL("", "a click changes the state", Continue);
    QCOMPARE(after, before);
}

// An amount that no preset button adds: the driver says so and returns false, for the test to fail
// at its own line, rather than click nothing and end the whole program.
void tst_TestSupport::impossibleActionsReturnFalse()
{
    const BoardState start = BoardState::of(board);
    QTest::ignoreMessage(QtWarningMsg, "no button for left +7");
    QVERIFY(!board.clickPreset(LeftSide, 7));
    QTest::ignoreMessage(QtWarningMsg, "no button for right 100");
    QVERIFY(!board.perform(BoardAction::preset(RightSide, 100)));
    QCOMPARE(BoardState::of(board), start);
}

void tst_TestSupport::leaveTheBoardInUse()
{
    QVERIFY(board.clickPreset(RightSide, 999));
    board.openChooser(LeftSide, QPoint(20, 30));
    board.hoverGift(0, QPoint(100, 40));
    QVERIFY(board.chooser()->isVisible());
    QVERIFY(board.preview()->isVisible());
}

void tst_TestSupport::nextFunctionStartsAfresh()
{
    QCOMPARE(board.countText(RightSide), QString());
    QCOMPARE(board.window()->scoreHistory()->steps(), 0);
    QVERIFY(!board.chooser()->isVisible());
    QVERIFY(!board.preview()->isVisible());
    QVERIFY(board.window()->isVisible());
}

// The probe's functions fail on purpose (fixtureprobe.cpp): a board left visible fails its
// function and the program goes on; a driver's action that cannot be carried out fails at the
// caller's line and ends the function there. CTest reads only the exit status: it counts the
// failures.
void tst_TestSupport::failuresFailWhereTheyHappen()
{
    // The report goes to a file: a Windows program without a console has no standard output.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString report = dir.filePath("probe.txt");
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + "/fixtureprobe", {"-o", report + ",txt"});
    QVERIFY2(probe.waitForFinished(120000), qPrintable(probe.errorString()));
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString out = QString::fromUtf8(file.readAll());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2(probe.exitCode() == 2, qPrintable(out));

    const auto shows = [&out](const QString &pattern) {
        return out.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    QVERIFY2(shows(R"(^FAIL!  : FixtureProbe::leaveABoardVisible\(\) .*left open: Widget stray)"),
             qPrintable(out));
    QVERIFY2(shows(R"(^PASS   : FixtureProbe::programGoesOn\(\))"), qPrintable(out));
    QVERIFY2(shows(R"(^FAIL!  : FixtureProbe::driverFailureEndsTheFunction\(\) )"
                   R"('board\.pickGift\(.*\)' returned FALSE.*\n.*fixtureprobe\.cpp\(\d+\))"),
             qPrintable(out));
    QVERIFY2(shows("the catalogue has no gift named no such gift"), qPrintable(out));
    QVERIFY2(!shows("ran on after the failure"), qPrintable(out));
}

QTEST_MAIN(tst_TestSupport)
#include "tst_testsupport.moc"
