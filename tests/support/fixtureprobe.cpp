// Test functions that fail on purpose, run by tst_testsupport, which reads what the fixture and
// the driver make of them. Not a test of its own.

#include "boardtest.h"
#include "widget.h"

#include <QtTest>

class FixtureProbe : public BoardTest
{
    Q_OBJECT

private slots:
    // In this order: the first leaves a scoreboard of its own on the screen, the second finds
    // that the program went on.
    void leaveABoardVisible();
    void programGoesOn();
    void driverFailureEndsTheFunction();

private:
    Widget *stray = nullptr;
};

void FixtureProbe::leaveABoardVisible()
{
    stray = new Widget;
    stray->setObjectName(QStringLiteral("stray"));
    stray->show();
}

void FixtureProbe::programGoesOn()
{
    QVERIFY(stray && !stray->isVisible());
    delete stray;
}

void FixtureProbe::driverFailureEndsTheFunction()
{
    QVERIFY(board.pickGift(QStringLiteral("no such gift"))); // the caller's line
    qInfo("ran on after the failure");
}

QTEST_MAIN(FixtureProbe)
#include "fixtureprobe.moc"
