#include "scoreboardtest.h"

#include <QtTest>

#include <limits>
#include <memory>

using namespace scoreboard;

namespace {

const QString intMax = QString::number(std::numeric_limits<int>::max());
const QString intMin = QString::number(std::numeric_limits<int>::min());

QString absText(const QString &count)
{
    return QString::number(qAbs(count.toLongLong()));
}

} // namespace

class TestTallies : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetAddsItsCurrentText_data();
    void presetAddsItsCurrentText();
    void stepUsesThePriceField_data();
    void stepUsesThePriceField();
    void pastedPriceCountsAsZero_data();
    void pastedPriceCountsAsZero();
    void differenceIsAbsolute_data();
    void differenceIsAbsolute();
    void countsStopAtTheLimits_data();
    void countsStopAtTheLimits();
    void stoppedCountKeepsCounting_data();
    void stoppedCountKeepsCounting();

private:
    std::unique_ptr<Widget> board;
};

void TestTallies::init()
{
    board = std::make_unique<Widget>();
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void TestTallies::cleanup()
{
    board.reset();
}

void TestTallies::presetAddsItsCurrentText_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QByteArray>("otherCount");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("afterNewText");

    struct Row
    {
        const char *amount;
        const char *newText;
        const char *afterNewText;
    };
    // The second click reads the button's new text; odd texts read as toInt does.
    const Row rows[9] = {
        {"1", "42", "43"},
        {"5", "-7", "-2"},
        {"10", "+100", "110"},
        {"25", "abc", "25"},
        {"50", "2147483647", "2147483647"},
        {"350", "-350", "0"},
        {"666", "1e3", "666"},
        {"888", " 12 ", "900"},
        {"999", "", "999"},
    };
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i < 9; ++i) {
            const QByteArray name = "pushButton" + QByteArray::number(side * 10 + i + 1);
            QTest::newRow(name) << name << QByteArray(side == 1 ? "label_1" : "label_2")
                                << QByteArray(side == 1 ? "label_2" : "label_1")
                                << QString::fromLatin1(rows[i].amount)
                                << QString::fromLatin1(rows[i].newText)
                                << QString::fromLatin1(rows[i].afterNewText);
        }
    }
}

void TestTallies::presetAddsItsCurrentText()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, count);
    QFETCH(QByteArray, otherCount);
    QFETCH(QString, amount);
    QFETCH(QString, newText);
    QFETCH(QString, afterNewText);

    click(*board, button);
    QCOMPARE(label(*board, count)->text(), amount);
    QCOMPARE(label(*board, otherCount)->text(), QString());
    QCOMPARE(label(*board, "label_4")->text(), amount);

    scoreboard::button(*board, button)->setText(newText);
    click(*board, button);
    QCOMPARE(label(*board, count)->text(), afterNewText);
    QCOMPARE(label(*board, "label_4")->text(), absText(afterNewText));
}

void TestTallies::stepUsesThePriceField_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<bool>("typePrice");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("expected");

    // The starting gifts' prices.
    QTest::newRow("left + start") << QByteArray("pushButton_lA") << QByteArray("lineEdit001")
                                  << QByteArray("label_1") << false << QString() << "18888";
    QTest::newRow("left - start") << QByteArray("pushButton_lJ") << QByteArray("lineEdit001")
                                  << QByteArray("label_1") << false << QString() << "-18888";
    QTest::newRow("right + start") << QByteArray("pushButton_rA") << QByteArray("lineEdit002")
                                   << QByteArray("label_2") << false << QString() << "6999";
    QTest::newRow("right - start") << QByteArray("pushButton_rJ") << QByteArray("lineEdit002")
                                   << QByteArray("label_2") << false << QString() << "-6999";

    // Typed prices read as toUInt after compatibility normalisation: full-width digits and signs,
    // as a Chinese input method types them, read as ASCII; anything else but a plain
    // non-negative number in range is 0.
    struct Price
    {
        const char *tag;
        QString text;
        qint64 reading;
    };
    const Price prices[] = {
        {"letters", QStringLiteral("abc"), 0},
        {"negative", QStringLiteral("-5"), 0},
        {"space", QStringLiteral(" "), 0},
        {"empty", QString(), 0},
        {"full-width digits", QStringLiteral("１２"), 12},
        {"full-width plus sign", QStringLiteral("＋７"), 7},
        {"full-width negative", QStringLiteral("－５"), 0},
        {"ideographic spaces", QStringLiteral("\u3000７\u3000"), 7},
        {"mixed widths", QStringLiteral("1２0"), 120},
        {"full-width largest", QStringLiteral("４２９４９６７２９５"), 4294967295LL},
        {"full-width letters", QStringLiteral("ａｂｃ"), 0},
        {"full-width decimal point", QStringLiteral("１２．０"), 0},
        {"20 digits", QStringLiteral("12345678901234567890"), 0},
        {"hex", QStringLiteral("0x10"), 0},
        {"decimal point", QStringLiteral("12.0"), 0},
        {"plus sign", QStringLiteral("+7"), 7},
        {"padded", QStringLiteral(" 7 "), 7},
        {"largest", QStringLiteral("4294967295"), 4294967295LL},
        {"one past largest", QStringLiteral("4294967296"), 0},
    };
    struct Step
    {
        const char *button;
        const char *price;
        const char *count;
        int sign;
    };
    const Step steps[] = {
        {"pushButton_lA", "lineEdit001", "label_1", 1},
        {"pushButton_lJ", "lineEdit001", "label_1", -1},
        {"pushButton_rA", "lineEdit002", "label_2", 1},
        {"pushButton_rJ", "lineEdit002", "label_2", -1},
    };
    for (const Step &step : steps) {
        for (const Price &price : prices) {
            const qint64 result =
                qBound<qint64>(std::numeric_limits<int>::min(), step.sign * price.reading,
                               std::numeric_limits<int>::max());
            QTest::addRow("%s %s", step.button + 11, price.tag)
                << QByteArray(step.button) << QByteArray(step.price) << QByteArray(step.count)
                << true << price.text << QString::number(result);
        }
    }
}

void TestTallies::stepUsesThePriceField()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, price);
    QFETCH(QByteArray, count);
    QFETCH(bool, typePrice);
    QFETCH(QString, priceText);
    QFETCH(QString, expected);

    if (typePrice) {
        enter(field(*board, price), priceText);
        QCOMPARE(field(*board, price)->text(), priceText);
    }
    click(*board, button);
    QCOMPARE(label(*board, count)->text(), expected);
    // A step refreshes the difference even when it adds nothing.
    QCOMPARE(label(*board, "label_4")->text(), absText(expected));
}

void TestTallies::pastedPriceCountsAsZero_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QString>("pasted");

    const QString digits(100000, QLatin1Char('9'));
    const QString letters(100000, QLatin1Char('x'));
    QTest::newRow("left digits") << QByteArray("pushButton_lA") << QByteArray("lineEdit001")
                                 << QByteArray("label_1") << digits;
    QTest::newRow("left letters") << QByteArray("pushButton_lJ") << QByteArray("lineEdit001")
                                  << QByteArray("label_1") << letters;
    QTest::newRow("right digits") << QByteArray("pushButton_rJ") << QByteArray("lineEdit002")
                                  << QByteArray("label_2") << digits;
    QTest::newRow("right letters") << QByteArray("pushButton_rA") << QByteArray("lineEdit002")
                                   << QByteArray("label_2") << letters;
}

void TestTallies::pastedPriceCountsAsZero()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, price);
    QFETCH(QByteArray, count);
    QFETCH(QString, pasted);

    enter(field(*board, price), pasted);
    QVERIFY(!field(*board, price)->text().isEmpty());
    QVERIFY(pasted.startsWith(field(*board, price)->text()));
    click(*board, button);
    QCOMPARE(label(*board, count)->text(), QStringLiteral("0"));
    QCOMPARE(label(*board, "label_4")->text(), QStringLiteral("0"));
}

void TestTallies::differenceIsAbsolute_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("difference");

    struct Row
    {
        const char *tag;
        QString left;
        QString right;
        const char *difference;
    };
    const Row rows[] = {
        {"100 vs 350", QStringLiteral("100"), QStringLiteral("350"), "250"},
        {"350 vs 100", QStringLiteral("350"), QStringLiteral("100"), "250"},
        {"equal", QStringLiteral("77"), QStringLiteral("77"), "0"},
        {"both negative", QStringLiteral("-5"), QStringLiteral("-8"), "3"},
        {"opposite signs", QStringLiteral("-5"), QStringLiteral("8"), "13"},
        {"empty counts", QString(), QString(), "0"},
        {"max vs min", intMax, intMin, "4294967295"},
        {"min vs max", intMin, intMax, "4294967295"},
    };
    for (const Row &row : rows)
        QTest::newRow(row.tag) << row.left << row.right << QString::fromLatin1(row.difference);
}

void TestTallies::differenceIsAbsolute()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, difference);

    label(*board, "label_1")->setText(left);
    label(*board, "label_2")->setText(right);
    // A preset worth nothing changes no count but refreshes the difference.
    button(*board, "pushButton21")->setText(QStringLiteral("0"));
    click(*board, "pushButton21");
    QCOMPARE(label(*board, "label_4")->text(), difference);
}

void TestTallies::countsStopAtTheLimits_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("expected");

    const QString maxPrice = QStringLiteral("4294967295");
    // A null price keeps the field as it is.
    QTest::newRow("left +999 near max") << QByteArray("label_1") << "2147483600"
                                        << QByteArray("pushButton19") << QString() << intMax;
    QTest::newRow("right +999 near max") << QByteArray("label_2") << "2147483600"
                                         << QByteArray("pushButton29") << QString() << intMax;
    QTest::newRow("left +1 at max")
        << QByteArray("label_1") << intMax << QByteArray("pushButton11") << QString() << intMax;
    QTest::newRow("left - at min")
        << QByteArray("label_1") << intMin << QByteArray("pushButton_lJ") << "1" << intMin;
    QTest::newRow("right - past min") << QByteArray("label_2") << "-2147483000"
                                      << QByteArray("pushButton_rJ") << QString() << intMin;
    QTest::newRow("left max price + from empty")
        << QByteArray("label_1") << "" << QByteArray("pushButton_lA") << maxPrice << intMax;
    QTest::newRow("right max price - from empty")
        << QByteArray("label_2") << "" << QByteArray("pushButton_rJ") << maxPrice << intMin;
    QTest::newRow("left max price + from min")
        << QByteArray("label_1") << intMin << QByteArray("pushButton_lA") << maxPrice << intMax;
    QTest::newRow("right max price - from max")
        << QByteArray("label_2") << intMax << QByteArray("pushButton_rJ") << maxPrice << intMin;
    QTest::newRow("right max price + from max")
        << QByteArray("label_2") << intMax << QByteArray("pushButton_rA") << maxPrice << intMax;
    QTest::newRow("left max price - from min")
        << QByteArray("label_1") << intMin << QByteArray("pushButton_lJ") << maxPrice << intMin;
    QTest::newRow("left max price - from 1")
        << QByteArray("label_1") << "1" << QByteArray("pushButton_lJ") << maxPrice << intMin;
}

void TestTallies::countsStopAtTheLimits()
{
    QFETCH(QByteArray, count);
    QFETCH(QString, start);
    QFETCH(QByteArray, button);
    QFETCH(QString, price);
    QFETCH(QString, expected);

    if (!price.isNull())
        enter(field(*board, count == "label_1" ? "lineEdit001" : "lineEdit002"), price);
    label(*board, count)->setText(start);
    click(*board, button);
    QCOMPARE(label(*board, count)->text(), expected);
    QCOMPARE(label(*board, "label_4")->text(), absText(expected));
}

void TestTallies::stoppedCountKeepsCounting_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QByteArray>("past");
    QTest::addColumn<QByteArray>("back");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("afterBack");

    QTest::newRow("left at max") << QByteArray("label_1") << QByteArray("lineEdit001")
                                 << QByteArray("pushButton_lA") << QByteArray("pushButton_lJ")
                                 << intMax << "2147483646";
    QTest::newRow("left at min") << QByteArray("label_1") << QByteArray("lineEdit001")
                                 << QByteArray("pushButton_lJ") << QByteArray("pushButton_lA")
                                 << intMin << "-2147483647";
    QTest::newRow("right at max") << QByteArray("label_2") << QByteArray("lineEdit002")
                                  << QByteArray("pushButton_rA") << QByteArray("pushButton_rJ")
                                  << intMax << "2147483646";
    QTest::newRow("right at min") << QByteArray("label_2") << QByteArray("lineEdit002")
                                  << QByteArray("pushButton_rJ") << QByteArray("pushButton_rA")
                                  << intMin << "-2147483647";
}

void TestTallies::stoppedCountKeepsCounting()
{
    QFETCH(QByteArray, count);
    QFETCH(QByteArray, price);
    QFETCH(QByteArray, past);
    QFETCH(QByteArray, back);
    QFETCH(QString, limit);
    QFETCH(QString, afterBack);

    // Run past the limit twice, then step back by one: the shown limit must read as itself.
    enter(field(*board, price), QStringLiteral("4294967295"));
    click(*board, past);
    click(*board, past);
    QCOMPARE(label(*board, count)->text(), limit);
    enter(field(*board, price), QStringLiteral("1"));
    click(*board, back);
    QCOMPARE(label(*board, count)->text(), afterBack);
    QCOMPARE(label(*board, "label_4")->text(), absText(afterBack));
}

QTEST_MAIN(TestTallies)
#include "tst_tallies.moc"
