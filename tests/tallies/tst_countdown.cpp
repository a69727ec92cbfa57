#include "scoreboardtest.h"

#include <QTimer>
#include <QtTest>

#include <memory>

using namespace scoreboard;

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startArmsAPreciseSecondTimer();
    void runsDownToVsAndStopsByItself();
    void stopKeepsTheTimeLeftAndResumes();
    void secondsFieldIsReadAtEachTick_data();
    void secondsFieldIsReadAtEachTick();
    void oneSecondInRealTime();

private:
    QString centre() const { return label(*board, "label_3")->text(); }
    QString seconds() const { return field(*board, "lineEdit_C")->text(); }
    QString startStop() const { return button(*board, "pushButton16_2")->text(); }
    bool running() const { return board->countdownTimer()->isActive(); }

    std::unique_ptr<Widget> board;
};

void TestCountdown::init()
{
    board = std::make_unique<Widget>();
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void TestCountdown::cleanup()
{
    board.reset();
}

void TestCountdown::startArmsAPreciseSecondTimer()
{
    QCOMPARE(startStop(), startText);
    QVERIFY(!running());

    click(*board, "pushButton16_2");
    QCOMPARE(startStop(), stopText);
    QVERIFY(running());
    QCOMPARE(board->countdownTimer()->interval(), 1000);
    QCOMPARE(board->countdownTimer()->timerType(), Qt::PreciseTimer);
    QVERIFY(!board->countdownTimer()->isSingleShot());
    // Nothing changes before the first second has passed.
    QCOMPARE(centre(), QStringLiteral("VS"));
    QCOMPARE(seconds(), QStringLiteral("30"));
}

void TestCountdown::runsDownToVsAndStopsByItself()
{
    click(*board, "pushButton16_2");
    for (int left = 29; left >= 0; --left) {
        tick(*board);
        QCOMPARE(seconds(), QString::number(left));
        QCOMPARE(centre(), QString::number(left));
        QVERIFY(running());
    }
    tick(*board);
    QCOMPARE(centre(), QStringLiteral("VS"));
    QCOMPARE(startStop(), startText);
    QVERIFY(!running());
    QCOMPARE(seconds(), QStringLiteral("0"));

    // Without a new length a restart ends at the first tick.
    click(*board, "pushButton16_2");
    QVERIFY(running());
    tick(*board);
    QCOMPARE(centre(), QStringLiteral("VS"));
    QCOMPARE(startStop(), startText);
    QVERIFY(!running());
    QCOMPARE(seconds(), QStringLiteral("0"));
}

void TestCountdown::stopKeepsTheTimeLeftAndResumes()
{
    click(*board, "pushButton16_2");
    for (int i = 0; i < 13; ++i)
        tick(*board);
    QCOMPARE(centre(), QStringLiteral("17"));

    click(*board, "pushButton16_2");
    QCOMPARE(startStop(), startText);
    QVERIFY(!running());
    QCOMPARE(seconds(), QStringLiteral("17"));
    QCOMPARE(centre(), QStringLiteral("17"));

    click(*board, "pushButton16_2");
    QCOMPARE(startStop(), stopText);
    QVERIFY(running());
    QCOMPARE(board->countdownTimer()->interval(), 1000);
    tick(*board);
    QCOMPARE(seconds(), QStringLiteral("16"));
    QCOMPARE(centre(), QStringLiteral("16"));
}

void TestCountdown::secondsFieldIsReadAtEachTick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("next");

    struct Row
    {
        const char *tag;
        QString typed;
        const char *next; // null: the countdown ends and the field keeps what was typed
    };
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
    for (const Row &row : rows)
        QTest::newRow(row.tag) << row.typed << QString::fromLatin1(row.next);
}

void TestCountdown::secondsFieldIsReadAtEachTick()
{
    QFETCH(QString, typed);
    QFETCH(QString, next);

    click(*board, "pushButton16_2");
    tick(*board);
    QCOMPARE(centre(), QStringLiteral("29"));
    enter(field(*board, "lineEdit_C"), typed);
    const QString entered = seconds();
    QVERIFY(typed.startsWith(entered));
    // Typing alone changes neither the clock nor its state.
    QCOMPARE(centre(), QStringLiteral("29"));
    QVERIFY(running());

    tick(*board);
    if (next.isNull()) {
        QCOMPARE(centre(), QStringLiteral("VS"));
        QCOMPARE(startStop(), startText);
        QVERIFY(!running());
        QCOMPARE(seconds(), entered);
    } else {
        QCOMPARE(centre(), next);
        QCOMPARE(seconds(), next);
        QCOMPARE(startStop(), stopText);
        QVERIFY(running());
    }
}

void TestCountdown::oneSecondInRealTime()
{
    // The only check against the real clock; the bound is loose for a busy machine.
    enter(field(*board, "lineEdit_C"), QStringLiteral("1"));
    click(*board, "pushButton16_2");
    QTRY_COMPARE_WITH_TIMEOUT(centre(), QStringLiteral("0"), 2500);
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
