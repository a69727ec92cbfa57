/*
 * Checks the countdown from the outside, through the start/stop button, the seconds field, the
 * text in the middle and the window's timer. Calls of board.tick() stand for passing seconds, and
 * one case alone waits for the real clock. The seconds field is the state that matters: each tick
 * is expected to read it, then either show one less in the field and in the middle, or end the
 * countdown if it holds no number above 0. The cases start from the 30 seconds the board opens
 * with, unless they enter another length first.
 */
#include "boardtest.h"
#include "boardtexts.h"
#include "widget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_Countdown : public BoardTest
{
    Q_OBJECT

private slots:
    void startArmsAPreciseSecondTimer();
    void runsDownToVsAndStopsByItself();
    void stopKeepsTheTimeLeftAndResumes();
    void secondsFieldIsReadAtEachTick_data();
    void secondsFieldIsReadAtEachTick();
    void oneSecondInRealTime();

private:
    QString startStop() const { return board.countdownButton()->text(); }
    const QTimer *timer() const { return board.window()->countdownTimer(); }
    // A countdown that has run out: "VS" in the middle, ready to start again, at 0 seconds.
    void verifyEndedAtZero() const
    {
        // A failed QCOMPARE returns from this helper only, so a caller that goes on afterwards has
        // to ask QTest::currentTestFailed() first.
        QCOMPARE(board.centreText(), BoardTexts::idleCentre);
        QCOMPARE(startStop(), BoardTexts::startCountdown);
        QVERIFY(!board.countdownRunning());
        QCOMPARE(board.secondsText(), QStringLiteral("0"));
    }
};

void tst_Countdown::startArmsAPreciseSecondTimer()
{
    QCOMPARE(startStop(), BoardTexts::startCountdown);
    QVERIFY(!board.countdownRunning());

    board.clickCountdown();
    QCOMPARE(startStop(), BoardTexts::stopCountdown);
    QVERIFY(board.countdownRunning());
    QCOMPARE(timer()->interval(), 1000);
    // Qt's default coarse timer may be off by 5 %, up to 50 ms in each second, which could add up
    // to 1.5 s over 30 seconds.
    QCOMPARE(timer()->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer()->isSingleShot());
    // Nothing changes before the first second has passed.
    QCOMPARE(board.centreText(), BoardTexts::idleCentre);
    QCOMPARE(board.secondsText(), QStringLiteral("30"));
}

void tst_Countdown::runsDownToVsAndStopsByItself()
{
    board.clickCountdown();
    // The first tick turns 30 into 29 and the 30th shows 0 with the clock still running. Only the
    // 31st tick, which finds 0 in the field, ends it.
    for (int left = 29; left >= 0; --left) {
        board.tick();
        QCOMPARE(board.secondsText(), QString::number(left));
        QCOMPARE(board.centreText(), QString::number(left));
        QVERIFY(board.countdownRunning());
    }
    board.tick();
    verifyEndedAtZero();
    if (QTest::currentTestFailed())
        return;

    // Without a new length a restart ends at the first tick.
    board.clickCountdown();
    // A start at 0 is not refused on the click; it is the tick that finds nothing left to count.
    QVERIFY(board.countdownRunning());
    board.tick();
    verifyEndedAtZero();
}

void tst_Countdown::stopKeepsTheTimeLeftAndResumes()
{
    board.clickCountdown();
    // 13 ticks from 30 leave 17.
    for (int i = 0; i < 13; ++i)
        board.tick();
    QCOMPARE(board.centreText(), QStringLiteral("17"));

    board.clickCountdown();
    QCOMPARE(startStop(), BoardTexts::startCountdown);
    QVERIFY(!board.countdownRunning());
    QCOMPARE(board.secondsText(), QStringLiteral("17"));
    // A stop by hand keeps 17 in the middle, whereas a countdown that runs out puts "VS" there.
    QCOMPARE(board.centreText(), QStringLiteral("17"));

    board.clickCountdown();
    QCOMPARE(startStop(), BoardTexts::stopCountdown);
    QVERIFY(board.countdownRunning());
    // The resumed timer again has a full second as its interval, and its first tick goes on from
    // 17 to 16.
    QCOMPARE(timer()->interval(), 1000);
    board.tick();
    QCOMPARE(board.secondsText(), QStringLiteral("16"));
    QCOMPARE(board.centreText(), QStringLiteral("16"));
}

void tst_Countdown::secondsFieldIsReadAtEachTick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("next");

    struct Row
    {
        const char *tag;
        // A QString rather than a C string, since the longest rows are built by repeating a
        // character 100000 times.
        QString typed;
        const char *next; // null: the countdown ends and the field keeps what was typed
    };
    // 2147483647 is the largest int and still counts down; one more no longer fits and ends the
    // countdown just as letters do. Full-width digits and signs are read like their ASCII forms,
    // so "３０" gives 29.
    const Row rows[] = {
        {"ten", QStringLiteral("10"), "9"},
        {"one", QStringLiteral("1"), "0"},
        {"plus sign", QStringLiteral("+7"), "6"},
        {"padded", QStringLiteral(" 5 "), "4"},
        {"largest", QStringLiteral("2147483647"), "2147483646"},
        {"letters", QStringLiteral("abc"), nullptr},
        {"negative", QStringLiteral("-3"), nullptr},
        {"zero", QStringLiteral("0"), nullptr},
        {"minus zero", QStringLiteral("-0"), nullptr},
        {"empty", QStringLiteral(""), nullptr},
        {"space", QStringLiteral(" "), nullptr},
        {"full-width digits", QStringLiteral("３０"), "29"},
        {"full-width plus sign", QStringLiteral("＋７"), "6"},
        {"full-width negative", QStringLiteral("－３"), nullptr},
        {"full-width letters", QStringLiteral("ｓ"), nullptr},
        {"decimal point", QStringLiteral("5.5"), nullptr},
        {"past int range", QStringLiteral("2147483648"), nullptr},
        {"20 digits", QStringLiteral("12345678901234567890"), nullptr},
        {"100000 digits", QString(100000, QLatin1Char('7')), nullptr},
        {"100000 letters", QString(100000, QLatin1Char('s')), nullptr},
    };
    // fromLatin1() turns a null pointer into a null QString, which the test tells from a real
    // value with isNull().
    for (const Row &row : rows)
        QTest::newRow(row.tag) << row.typed << QString::fromLatin1(row.next);
}

void tst_Countdown::secondsFieldIsReadAtEachTick()
{
    QFETCH(QString, typed);
    QFETCH(QString, next);

    board.clickCountdown();
    board.tick();
    // One tick first, so that the new text meets a countdown already under way at 29.
    QCOMPARE(board.centreText(), QStringLiteral("29"));
    board.enter(board.seconds(), typed);
    // The field may keep only the first part of a very long text, so the later check uses what it
    // really holds.
    const QString entered = board.secondsText();
    QVERIFY(typed.startsWith(entered));
    // Typing alone changes neither the clock nor its state.
    QCOMPARE(board.centreText(), QStringLiteral("29"));
    QVERIFY(board.countdownRunning());

    board.tick();
    if (next.isNull()) {
        QCOMPARE(board.centreText(), BoardTexts::idleCentre);
        QCOMPARE(startStop(), BoardTexts::startCountdown);
        QVERIFY(!board.countdownRunning());
        QCOMPARE(board.secondsText(), entered);
    } else {
        // The typed value replaces the old one outright: after "10" the middle goes from 29
        // straight to 9.
        QCOMPARE(board.centreText(), next);
        QCOMPARE(board.secondsText(), next);
        QCOMPARE(startStop(), BoardTexts::stopCountdown);
        QVERIFY(board.countdownRunning());
    }
}

void tst_Countdown::oneSecondInRealTime()
{
    // The only check against the real clock; the bound is loose for a busy machine.
    board.enter(board.seconds(), QStringLiteral("1"));
    board.clickCountdown();
    // The 0 should come after about 1 s and stay until the next tick a second later, so polling
    // has time to see it before "VS" returns.
    QTRY_COMPARE_WITH_TIMEOUT(board.centreText(), QStringLiteral("0"), 2500);
}

QTEST_MAIN(tst_Countdown)
#include "tst_countdown.moc"
