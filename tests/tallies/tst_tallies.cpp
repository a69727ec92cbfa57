/*
 * Checks how clicks on the preset and step buttons change a side's count and the difference
 * between the sides. The tests come in pairs: a _data function fills a table with starting texts,
 * actions and expected results, and Qt Test runs the function of the same name once for each row.
 * Expected results follow from 64-bit sums clamped to the int range, with odd texts, blanks and
 * the limits as the cases of interest. The rows take for granted that a board starts with blank
 * counts and with its starting prices and button texts.
 */
#include "boardaction.h"
#include "boardtest.h"
#include "sidegift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <limits>

namespace {

// The limits as the labels show them, "2147483647" and "-2147483648"; they serve both as starting
// texts and as expected ones.
const QString intMax = QString::number(std::numeric_limits<int>::max());
const QString intMin = QString::number(std::numeric_limits<int>::min());

// The difference to expect while the other side is blank and counts as 0. It goes through 64 bits
// because the absolute value of -2147483648 does not fit an int.
QString absText(const QString &count)
{
    return QString::number(qAbs(count.toLongLong()));
}

} // namespace

// The slots without _data are the tests; a _data slot must keep the name of its test plus that
// ending, or Qt Test will not find the table.
class tst_Tallies : public BoardTest
{
    Q_OBJECT

private slots:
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
};

// Rows are matched to presetAmounts by index, and the second text is the count after both clicks.
// Amount 5 with "-7" gives 5 - 7 = -2; 25 with "abc" stays 25, because the text reads as 0.
void tst_Tallies::presetAddsItsCurrentText_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("afterNewText");

    struct Row
    {
        const char *newText;
        const char *afterNewText;
    };
    // The second click reads the button's new text; odd texts read as toInt does.
    const Row rows[BoardDriver::presetAmounts.size()] = {
        {"42", "43"},  {"-7", "-2"},   {"+100", "110"}, {"abc", "25"}, {"2147483647", "2147483647"},
        {"-350", "0"}, {"1e3", "666"}, {" 12 ", "900"}, {"", "999"},
    };
    // A further preset amount needs a further entry in rows: one left out is zeroed, and its null
    // pointers become null strings.
    for (int side : {LeftSide, RightSide}) {
        for (int i = 0; i < int(BoardDriver::presetAmounts.size()); ++i) {
            // Tagged with the form's names of the buttons.
            QTest::addRow("pushButton%d%d", side + 1, i + 1)
                << side << BoardDriver::presetAmounts[std::size_t(i)]
                << QString::fromLatin1(rows[i].newText)
                << QString::fromLatin1(rows[i].afterNewText);
        }
    }
}

void tst_Tallies::presetAddsItsCurrentText()
{
    QFETCH(int, side);
    QFETCH(int, amount);
    QFETCH(QString, newText);
    QFETCH(QString, afterNewText);

    QVERIFY(board.clickPreset(side, amount));
    QCOMPARE(board.countText(side), QString::number(amount));
    // The side that was not clicked must stay blank and not turn to "0", although the difference
    // below treats it as 0.
    QCOMPARE(board.countText(1 - side), QString());
    QCOMPARE(board.differenceText(), QString::number(amount));

    // Only the text changes. The button is still asked for by its starting amount, so the next
    // click shows which of the two is added.
    board.presetButton(side, amount)->setText(newText);
    QVERIFY(board.clickPreset(side, amount));
    QCOMPARE(board.countText(side), afterNewText);
    QCOMPARE(board.differenceText(), absText(afterNewText));
}

// Four rows use the starting prices, and then each of the four step buttons is combined with each
// typed price. A new entry in prices therefore adds four rows.
void tst_Tallies::stepUsesThePriceField_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("typePrice");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("expected");

    // The starting gifts' prices.
    const QString left = QString::number(startingGifts[LeftSide].price);
    const QString right = QString::number(startingGifts[RightSide].price);
    // The false in these rows leaves the price field untouched; the null text beside it only fills
    // the column.
    QTest::newRow("left + start") << int(LeftSide) << Step::Plus << false << QString() << left;
    QTest::newRow("left - start") << int(LeftSide) << Step::Minus << false << QString()
                                  << "-" + left;
    QTest::newRow("right + start") << int(RightSide) << Step::Plus << false << QString() << right;
    QTest::newRow("right - start")
        << int(RightSide) << Step::Minus << false << QString() << "-" + right;

    // Typed prices read as toUInt after compatibility normalisation: full-width digits and signs,
    // as a Chinese input method types them, read as ASCII; anything else but a plain
    // non-negative number in range is 0.
    struct Price
    {
        const char *tag;
        QString text;
        // 64 bits wide, because the largest reading, 4294967295, is beyond int.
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
    // Tagged with the ends of the form's names of the buttons.
    const struct
    {
        const char *tag;
        int side;
        Step step;
    } steps[] = {
        {"lA", LeftSide, Step::Plus},
        {"lJ", LeftSide, Step::Minus},
        {"rA", RightSide, Step::Plus},
        {"rJ", RightSide, Step::Minus},
    };
    // The sign is applied before the clamp: 4294967295 gives 2147483647 on plus and -2147483648 on
    // minus, and 12 gives "12" and "-12". A reading of 0 gives "0" on both, since an integer has
    // no negative zero.
    for (const auto &step : steps) {
        const int sign = step.step == Step::Plus ? 1 : -1;
        for (const Price &price : prices) {
            const qint64 result =
                qBound<qint64>(std::numeric_limits<int>::min(), sign * price.reading,
                               std::numeric_limits<int>::max());
            QTest::addRow("%s %s", step.tag, price.tag)
                << step.side << step.step << true << price.text << QString::number(result);
        }
    }
}

void tst_Tallies::stepUsesThePriceField()
{
    QFETCH(int, side);
    QFETCH(Step, step);
    QFETCH(bool, typePrice);
    QFETCH(QString, priceText);
    QFETCH(QString, expected);

    // A flag of its own is needed, because an empty text is also a price to type and could not
    // mean leaving the field alone.
    if (typePrice) {
        board.enter(board.price(side), priceText);
        // Makes sure that the field took the text unchanged, so that a count of 0 comes from how
        // the price is read and not from a field that refused it.
        QCOMPARE(board.price(side)->text(), priceText);
    }
    board.clickStep(side, step);
    QCOMPARE(board.countText(side), expected);
    // A step refreshes the difference even when it adds nothing.
    QCOMPARE(board.differenceText(), absText(expected));
}

// The digits are too large for any unsigned int and the letters are no number, so both kinds must
// read as 0. Each side gets one click up and one down.
void tst_Tallies::pastedPriceCountsAsZero_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("pasted");

    const QString digits(100000, QLatin1Char('9'));
    const QString letters(100000, QLatin1Char('x'));
    QTest::newRow("left digits") << int(LeftSide) << Step::Plus << digits;
    QTest::newRow("left letters") << int(LeftSide) << Step::Minus << letters;
    QTest::newRow("right digits") << int(RightSide) << Step::Minus << digits;
    QTest::newRow("right letters") << int(RightSide) << Step::Plus << letters;
}

void tst_Tallies::pastedPriceCountsAsZero()
{
    QFETCH(int, side);
    QFETCH(Step, step);
    QFETCH(QString, pasted);

    board.enter(board.price(side), pasted);
    // The field may cut the paste, so it only has to hold a beginning of it. An empty field would
    // pass the next check, as any text starts with an empty one, and would also read as 0; hence
    // this check first.
    QVERIFY(!board.price(side)->text().isEmpty());
    QVERIFY(pasted.startsWith(board.price(side)->text()));
    board.clickStep(side, step);
    // The click must turn the blank count into "0", which shows that it was handled although the
    // price was worth nothing.
    QCOMPARE(board.countText(side), QStringLiteral("0"));
    QCOMPARE(board.differenceText(), QStringLiteral("0"));
}

// Besides order and sign, the rows cover the widest gap: 2147483647 less -2147483648 is
// 4294967295, which would overflow in int arithmetic.
void tst_Tallies::differenceIsAbsolute_data()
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

void tst_Tallies::differenceIsAbsolute()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, difference);

    // The counts are written straight into the labels, so the test relies on the board taking its
    // counts from the shown texts. It also makes pairs possible that would need many clicks.
    board.count(LeftSide)->setText(left);
    board.count(RightSide)->setText(right);
    // A preset worth nothing changes no count but refreshes the difference.
    board.presetButton(RightSide, 1)->setText(QStringLiteral("0"));
    // The 1 finds the button by its starting amount, although its text now reads "0".
    QVERIFY(board.clickPreset(RightSide, 1));
    QCOMPARE(board.differenceText(), difference);
}

// The rows come near a limit, stand on it or jump far past it. 2147483600 + 999 is 2147484599 and
// must stop at 2147483647.
void tst_Tallies::countsStopAtTheLimits_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("start");
    QTest::addColumn<BoardAction>("click");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("expected");

    const QString maxPrice = QStringLiteral("4294967295");
    const auto step = &BoardAction::step;
    // Plain ints, because << needs a value of exactly the type that the column was declared with.
    const int left = LeftSide;
    const int right = RightSide;
    // A null price keeps the field as it is.
    QTest::newRow("left +999 near max")
        << left << "2147483600" << BoardAction::preset(left, 999) << QString() << intMax;
    QTest::newRow("right +999 near max")
        << right << "2147483600" << BoardAction::preset(right, 999) << QString() << intMax;
    QTest::newRow("left +1 at max")
        << left << intMax << BoardAction::preset(left, 1) << QString() << intMax;
    QTest::newRow("left - at min") << left << intMin << step(left, Step::Minus) << "1" << intMin;
    // Uses the right side's starting price, which must be at least 648 to reach the limit from
    // -2147483000.
    QTest::newRow("right - past min")
        << right << "-2147483000" << step(right, Step::Minus) << QString() << intMin;
    QTest::newRow("left max price + from empty")
        << left << "" << step(left, Step::Plus) << maxPrice << intMax;
    QTest::newRow("right max price - from empty")
        << right << "" << step(right, Step::Minus) << maxPrice << intMin;
    // Lands on the limit without being cut, as -2147483648 + 4294967295 is 2147483647; the next
    // row is the same the other way round. A price squeezed into an int before adding would miss
    // both.
    QTest::newRow("left max price + from min")
        << left << intMin << step(left, Step::Plus) << maxPrice << intMax;
    QTest::newRow("right max price - from max")
        << right << intMax << step(right, Step::Minus) << maxPrice << intMin;
    QTest::newRow("right max price + from max")
        << right << intMax << step(right, Step::Plus) << maxPrice << intMax;
    QTest::newRow("left max price - from min")
        << left << intMin << step(left, Step::Minus) << maxPrice << intMin;
    // 1 - 4294967295 is -4294967294, far below the int range, so the count must stop at the lower
    // limit and not wrap round to a small number.
    QTest::newRow("left max price - from 1")
        << left << "1" << step(left, Step::Minus) << maxPrice << intMin;
}

void tst_Tallies::countsStopAtTheLimits()
{
    QFETCH(int, side);
    QFETCH(QString, start);
    QFETCH(BoardAction, click);
    QFETCH(QString, price);
    QFETCH(QString, expected);

    // Tests for null and not for empty, as an empty text would be a price to enter.
    if (!price.isNull())
        board.enter(board.price(side), price);
    board.count(side)->setText(start);
    QVERIFY(board.perform(click));
    QCOMPARE(board.countText(side), expected);
    // At the lower limit the difference is 2147483648, one more than a count can reach, so the
    // difference must not be clamped as the counts are.
    QCOMPARE(board.differenceText(), absText(expected));
}

// A single step back from a limit is exact: 2147483647 - 1 is 2147483646, and -2147483648 + 1 is
// -2147483647.
void tst_Tallies::stoppedCountKeepsCounting_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<Step>("past");
    QTest::addColumn<Step>("back");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("afterBack");

    QTest::newRow("left at max") << int(LeftSide) << Step::Plus << Step::Minus << intMax
                                 << "2147483646";
    QTest::newRow("left at min") << int(LeftSide) << Step::Minus << Step::Plus << intMin
                                 << "-2147483647";
    QTest::newRow("right at max") << int(RightSide) << Step::Plus << Step::Minus << intMax
                                  << "2147483646";
    QTest::newRow("right at min") << int(RightSide) << Step::Minus << Step::Plus << intMin
                                  << "-2147483647";
}

// Shows that nothing beyond the limit is remembered. Two clicks add up to 8589934590; if that sum
// were kept behind the label, taking off 1 would still show the limit.
void tst_Tallies::stoppedCountKeepsCounting()
{
    QFETCH(int, side);
    QFETCH(Step, past);
    QFETCH(Step, back);
    QFETCH(QString, limit);
    QFETCH(QString, afterBack);

    // Run past the limit twice, then step back by one: the shown limit must read as itself.
    board.enter(board.price(side), QStringLiteral("4294967295"));
    board.clickStep(side, past);
    board.clickStep(side, past);
    QCOMPARE(board.countText(side), limit);
    // The price goes down to 1 only after the limit is reached, so that the step back moves the
    // count by the smallest amount.
    board.enter(board.price(side), QStringLiteral("1"));
    board.clickStep(side, back);
    QCOMPARE(board.countText(side), afterBack);
    QCOMPARE(board.differenceText(), absText(afterBack));
}

// The moc include has to stay after the class, whose slots Qt Test finds through the code
// generated there.
QTEST_MAIN(tst_Tallies)
#include "tst_tallies.moc"
