// Counts, the difference, the centre and gift names read whole in their fixed labels: a text that
// comes within a pixel of its label's sides is drawn smaller until it keeps that pixel clear, and
// one that fits is drawn as a plain QLabel draws it.

#include "boardtest.h"
#include "catalogue.h"
#include "qlabelex.h"
#include "testinput.h"
#include "textfitting.h"
#include "widget.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Brings the board to a state and returns the label that then shows the text under test.
using Setup = std::function<QLabel *(const BoardDriver &)>;

// What a label draws over its bare background: where, and in which colour (of its most opaque
// pixels, the most frequent: where glyphs cover whole pixels, the text's colour); and the label's
// contents. In device pixels, as the screen shows them.
struct Ink
{
    QRect box;
    QColor colour;
    QRect contents;
};

Ink inkOf(QLabel *label)
{
    const QString text = label->text();
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    label->setText(QString());
    const QImage bare = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    label->setText(text);
    const qreal ratio = drawn.devicePixelRatioF();
    const QRect contents = label->contentsRect();
    Ink ink;
    ink.contents = QRect(QPoint(qRound(contents.left() * ratio), qRound(contents.top() * ratio)),
                         QPoint(qRound((contents.right() + 1) * ratio) - 1,
                                qRound((contents.bottom() + 1) * ratio) - 1));
    QHash<QRgb, int> colours;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                ink.box |= QRect(x, y, 1, 1);
                ++colours[drawn.pixel(x, y)];
            }
        }
    }
    std::pair<int, int> most {-1, 0};
    for (auto c = colours.cbegin(); c != colours.cend(); ++c) {
        if (std::pair(qAlpha(c.key()), c.value()) > most) {
            most = {qAlpha(c.key()), c.value()};
            ink.colour = QColor::fromRgba(c.key());
        }
    }
    return ink;
}

// The width of the ink of the label's text drawn whole in the font, with room to spare, on a
// canvas of the label's resolution and pixel ratio, in device pixels.
int wholeInkWidth(const QLabel *label, const QFont &font)
{
    const QSize room(1000, 200);
    const qreal ratio = label->devicePixelRatioF();
    QImage canvas(room * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.setDotsPerMeterX(qRound(label->logicalDpiX() / 0.0254));
    canvas.setDotsPerMeterY(qRound(label->logicalDpiY() / 0.0254));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), room), Qt::AlignCenter, label->text());
    painter.end();
    int left = canvas.width();
    int right = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(canvas.pixel(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right - left + 1;
}

// A plain QLabel in the label's place with everything that decides how it draws its text.
std::unique_ptr<QLabel> plainTwin(const QLabel *label, const QString &text)
{
    auto twin = std::make_unique<QLabel>(label->parentWidget());
    twin->setGeometry(label->geometry());
    twin->setFont(label->font());
    twin->setStyleSheet(label->styleSheet());
    twin->setLayoutDirection(label->layoutDirection());
    twin->setAlignment(label->alignment());
    twin->setFrameStyle(label->frameStyle());
    twin->setMargin(label->margin());
    twin->setIndent(label->indent());
    twin->setText(text);
    return twin;
}

// The widget, if it is a label with its text fitted.
QLabel *fitting(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    return label && TextFitting::of(label) ? label : nullptr;
}

QFont shownFont(const QLabel *label)
{
    return TextFitting::of(label)->shownFont();
}

// The side's count after its price, as large as a price can be read, is added or taken away.
Setup countAtLimit(int side, Step step)
{
    return [=](const BoardDriver &board) {
        board.enter(board.price(side), QStringLiteral("4294967295"));
        board.clickStep(side, step);
        return fitting(board.count(side));
    };
}

// The catalogue's gift whose name is widest in the given font.
int widestGift(const QFont &font)
{
    const QFontMetricsF metrics(font);
    int widest = 0;
    for (int k = 1; k < giftCount; ++k) {
        if (metrics.horizontalAdvance(Catalogue::gift(k).name) >
            metrics.horizontalAdvance(Catalogue::gift(widest).name))
            widest = k;
    }
    return widest;
}

Setup widestGiftName(int side)
{
    // No label where the gift could not be chosen.
    return [=](const BoardDriver &board) -> QLabel * {
        if (!board.chooseGift(side, widestGift(board.giftName(side)->font())))
            return nullptr;
        return fitting(board.giftName(side));
    };
}

// The chooser open, and the pointer over a gift's label, or over the contact label for a negative
// index: the preview then shows it.
void hoverEntry(const BoardDriver &board, int index)
{
    board.openChooser(LeftSide, QPoint(20, 30));
    if (index < 0)
        TestInput::moveOver(board.contactLabel(), QPoint(300, 300));
    else
        board.hoverGift(index, QPoint(300, 300));
}

// A label with the text fitted, everything else as the form's label, as wide as the text's advance
// in the label's font, widened by the slack.
QLabel *asWideAs(QWidget *formLabel, const QString &text, int slack)
{
    auto *model = qobject_cast<QLabel *>(formLabel);
    if (!model)
        return nullptr;
    std::unique_ptr<QLabel> twin = plainTwin(model, text);
    TextFitting::attach(twin.get());
    const int width = qCeil(QFontMetricsF(twin->font(), twin.get()).horizontalAdvance(text));
    twin->resize(width + slack, twin->height());
    twin->show();
    return twin.release();
}

int dearestGift()
{
    int dearest = 0;
    for (int k = 1; k < giftCount; ++k) {
        if (Catalogue::gift(k).price > Catalogue::gift(dearest).price)
            dearest = k;
    }
    return dearest;
}

// A change to a fitted label's text, font or room.
using Change = std::function<void(QLabel *)>;

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Change)

class tst_Fitting : public BoardTest
{
    Q_OBJECT

private slots:
    void readsWhole_data();
    void readsWhole();
    void unchangedWhenItFits_data();
    void unchangedWhenItFits();
    void refitsAfterAChange_data();
    void refitsAfterAChange();
};

void tst_Fitting::readsWhole_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected"); // empty: whatever the setup shows
    QTest::addColumn<bool>("wider"); // wider than its label in the label's own font everywhere

    QTest::newRow("left count 2147483647")
        << countAtLimit(LeftSide, Step::Plus) << QStringLiteral("2147483647") << true;
    QTest::newRow("left count -2147483648")
        << countAtLimit(LeftSide, Step::Minus) << QStringLiteral("-2147483648") << true;
    QTest::newRow("right count 2147483647")
        << countAtLimit(RightSide, Step::Plus) << QStringLiteral("2147483647") << true;
    QTest::newRow("right count -2147483648")
        << countAtLimit(RightSide, Step::Minus) << QStringLiteral("-2147483648") << true;
    QTest::newRow("difference 4294967295") << Setup([](const BoardDriver &board) {
        countAtLimit(LeftSide, Step::Plus)(board);
        countAtLimit(RightSide, Step::Minus)(board);
        return fitting(board.difference());
    }) << QStringLiteral("4294967295") << true;
    QTest::newRow("countdown seconds") << Setup([](const BoardDriver &board) {
        board.enter(board.seconds(), QStringLiteral("2147483647"));
        board.tick();
        return fitting(board.centre());
    }) << QStringLiteral("2147483646") << true;
    QTest::newRow("left gift name") << widestGiftName(LeftSide) << QString() << true;
    QTest::newRow("right gift name") << widestGiftName(RightSide) << QString() << true;
    QTest::newRow("preview gift name") << Setup([](const BoardDriver &board) {
        hoverEntry(board, widestGift(board.previewName()->font()));
        return fitting(board.previewName());
    }) << QString() << false;
    QTest::newRow("preview price") << Setup([](const BoardDriver &board) {
        hoverEntry(board, dearestGift());
        return fitting(board.previewPrice());
    }) << QString() << false;
    QTest::newRow("preview contact number") << Setup([](const BoardDriver &board) {
        hoverEntry(board, -1);
        return fitting(board.previewPrice());
    }) << QString() << false;
    QTest::newRow("chooser contact")
        << Setup([](const BoardDriver &board) { return fitting(board.contactLabel()); })
        << QString() << false;
    // A style sheet can set a label's font, in pixels and bold, and its colour.
    QTest::newRow("style sheet font") << Setup([](const BoardDriver &board) {
        auto *label = new QLabel(board.window());
        TextFitting::attach(label);
        label->setGeometry(10, 10, 100, 30);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("font: bold 24px; color: rgb(200, 0, 0)");
        label->setText("-2147483648");
        label->show();
        return label;
    }) << QString() << true;

    // Texts as wide as their label, give or take a few pixels: whether drawn as they are or
    // smaller, they keep clear of the label's sides, where hinting on a scaled screen would cut
    // their outermost columns.
    const struct
    {
        const char *form;
        const char *text;
    } nearFits[] = {{"label_1", "2147483647"},
                    {"label_2", "-2147483648"},
                    {"label_4", "4294967295"},
                    {"label_l", "打企鹅10连击"},
                    {"label_name", "打企鹅10连击"}};
    for (const auto &nearFit : nearFits) {
        for (int slack = -3; slack <= 6; ++slack) {
            const QString text = QString::fromUtf8(nearFit.text);
            const QString form = QString::fromLatin1(nearFit.form);
            QTest::addRow("%s in %s's font, %+d px", nearFit.text, nearFit.form, slack)
                << Setup([=](const BoardDriver &board) {
                       return asWideAs(board.widget(form), text, slack);
                   })
                << text << false;
        }
    }
}

// The text is drawn whole. One that fits is drawn as a plain QLabel draws it. One that is wider is
// drawn with no ink on the contents' edge on a side the alignment could push it over, in the
// label's own colour, place and font but for its size, and not much smaller than fits.
void tst_Fitting::readsWhole()
{
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    QFETCH(bool, wider);

    QLabel *label = setup(board);
    QVERIFY(label);
    if (!expected.isEmpty())
        QCOMPARE(label->text(), expected);
    const std::unique_ptr<QLabel> plain = plainTwin(label, label->text());
    const QFont shown = shownFont(label);
    if (wider)
        QVERIFY2(shown != label->font(), "the case is no wider than its label");

    const Ink ink = inkOf(label);
    QVERIFY(!ink.box.isEmpty());
    const Qt::Alignment align = label->alignment();
    const auto where = [&] {
        return qPrintable(QStringLiteral("ink at %1 to %2 of contents %3 to %4")
                              .arg(ink.box.left())
                              .arg(ink.box.right())
                              .arg(ink.contents.left())
                              .arg(ink.contents.right()));
    };
    if (!(align & Qt::AlignLeft))
        QVERIFY2(ink.box.left() > ink.contents.left(), where());
    if (!(align & Qt::AlignRight))
        QVERIFY2(ink.box.right() < ink.contents.right(), where());
    if (shown == label->font()) {
        QCOMPARE(label->grab().toImage(), plain->grab().toImage());
        return;
    }

    // All of it: as wide as the text drawn whole in that font.
    QVERIFY2(qAbs(ink.box.width() - wholeInkWidth(label, shown)) <= 1, where());
    QVERIFY2(ink.box.width() >= ink.contents.width() * 8 / 10, where());
    if (align & Qt::AlignHCenter) {
        const qreal offCentre = ink.box.center().x() - ink.contents.center().x();
        QVERIFY2(qAbs(offCentre) <= 2 * label->devicePixelRatioF(), where());
    }
    QCOMPARE(ink.colour, inkOf(plain.get()).colour);

    QCOMPARE(shown.family(), label->font().family());
    QCOMPARE(shown.weight(), label->font().weight());
    QCOMPARE(shown.italic(), label->font().italic());
    QVERIFY(QFontInfo(shown).pixelSize() < QFontInfo(label->font()).pixelSize());
}

void tst_Fitting::unchangedWhenItFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("left count") << "label_1"
                                << "99999";
    QTest::newRow("right count negative") << "label_2"
                                          << "-9999";
    QTest::newRow("difference") << "label_4"
                                << "1234";
    QTest::newRow("centre VS") << "label_3"
                               << "VS";
    QTest::newRow("centre seconds") << "label_3"
                                    << "300";
    QTest::newRow("left gift name") << "label_l"
                                    << "小星星";
    QTest::newRow("right gift name") << "label_r"
                                     << "爱心火箭";
    QTest::newRow("preview name") << "label_name"
                                  << "告白气球";
    QTest::newRow("preview price") << "label_price"
                                   << "1888 陌币";
}

// Texts that fit everywhere are drawn pixel for pixel as a plain QLabel draws them.
void tst_Fitting::unchangedWhenItFits()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    QLabel *label = fitting(board.widget(name));
    QVERIFY(label);
    label->setText(text);
    QCOMPARE(shownFont(label), label->font());

    const std::unique_ptr<QLabel> plain = plainTwin(label, text);
    QCOMPARE(label->grab().toImage(), plain->grab().toImage());
}

void tst_Fitting::refitsAfterAChange_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("longer text") << Change([](QLabel *label) { label->setText("-21474836480"); });
    QTest::newRow("text that fits") << Change([](QLabel *label) { label->setText("12"); });
    QTest::newRow("smaller font") << Change([](QLabel *label) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        label->setFont(font);
    });
    QTest::newRow("bold font") << Change([](QLabel *label) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    });
    QTest::newRow("narrower") << Change([](QLabel *label) { label->resize(80, label->height()); });
    QTest::newRow("wide enough") << Change(
        [](QLabel *label) { label->resize(300, label->height()); });
    QTest::newRow("margin") << Change([](QLabel *label) { label->setMargin(6); });
}

// The font a text is fitted to is kept between paints; after any change that bears on it, the
// label shows what a label made afresh in its new state shows.
void tst_Fitting::refitsAfterAChange()
{
    QFETCH(Change, change);

    auto *label = new QLabel(board.window());
    TextFitting::attach(label);
    label->setGeometry(10, 10, 100, 30);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(14);
    label->setFont(font);
    label->setText("-2147483648");
    label->show();
    QVERIFY(shownFont(label) != label->font());
    label->grab();

    change(label);
    const std::unique_ptr<QLabel> fresh = plainTwin(label, label->text());
    TextFitting::attach(fresh.get());
    fresh->show();
    QCOMPARE(shownFont(label), shownFont(fresh.get()));
    QCOMPARE(label->grab().toImage(), fresh->grab().toImage());
}

QTEST_MAIN(tst_Fitting)
#include "tst_fitting.moc"
