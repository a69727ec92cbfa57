// The gift catalogue, and the chooser's form that lays it out.

#include "boardtest.h"
#include "boardtexts.h"
#include "buildconfig.h"
#include "catalogue.h"
#include "giftcatalogue.h"
#include "giftpicturepreload.h"
#include "picture.h"
#include "qlabelex.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <numeric>

namespace {

// Compared as text with the labels' own sheets, so the line breaks count as much as the colours,
// and so does the missing semicolon before the closing brace, which contactSheet does have.
const QString giftSheet = QStringLiteral("QLabel\n{\nborder-width: 1px;\nborder-style: solid;\n"
                                         "border-color: rgb(0, 0, 0)\n}\n");
const QString contactSheet =
    QStringLiteral("QLabel\n{\ncolor: rgb(0, 0, 255);\nborder-width: 1px;\n"
                   "border-style: solid;\nborder-color: rgb(0, 0, 0);\n}\n");

// Spells out the resource path without asking the catalogue, so the tests have something
// independent to compare with: 玫瑰 gives ":/图片/玫瑰.png", and an empty name gives ":/图片/.png".
QString giftPath(const QString &name)
{
    return QStringLiteral(":/图片/") + name + QStringLiteral(".png");
}

// Delivers the event directly instead of moving the pointer, so it works while the chooser is
// hidden. sendEvent returns only after the handlers have run and does not take ownership, which is
// why the event can live on the stack.
void enter(QWidget *widget)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The chooser and the preview of one scoreboard, which the tests only look at.
class tst_Catalogue : public BoardTest
{
    Q_OBJECT

public:
    // One board serves all the tests here. gift() changes the preview's texts by entering labels,
    // so no test in this class may count on the texts the preview starts with.
    tst_Catalogue()
        : BoardTest(Presentation::Hidden, Lifetime::PerTestCase)
    {
    }

private slots:
    void initTestCase();

    void gift_data();
    void gift();

    void giftNameFromPath_data();
    void giftNameFromPath();
    void giftNameFromGarbage_data();
    void giftNameFromGarbage();

    void preloadGivesTheDecodedPictures_data();
    void preloadGivesTheDecodedPictures();

    void labelsInCreationOrder();
    void giftLabelGrid();
    void contactLabel();
    void window();
    void slotsAndSignals();

private:
    Picture *chooser() const { return board.chooser(); }

    // Filled once in initTestCase and only read afterwards; gift() compares its entries with the
    // table in gift_data.
    GiftCatalogue gifts;
};

void tst_Catalogue::initTestCase()
{
    fillGiftCatalogue(gifts);
}

// Entry k belongs to label 101 + k. One row per gift, in catalogue order.
void tst_Catalogue::gift_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("price");

    // A row's position is its catalogue index, so a row inserted or moved shifts the label number
    // of those after it. 爱心火箭 stands eighth, which makes it k = 7 and label 108.
    const struct
    {
        const char *name;
        int price;
    } rows[] = {
        {"玫瑰", 1},           {"棒棒糖", 9},        {"金话筒", 99},
        {"暖暖", 199},         {"告白气球", 520},    {"跑车", 999},
        {"游艇", 6999},        {"爱心火箭", 18888},  {"黑桃酒", 19},
        {"眼镜", 199},         {"干杯", 999},        {"闪耀灯球", 1999},
        {"掌声", 1},           {"666", 6},           {"么么哒", 19},
        {"猪猪喷雾", 99},      {"FreeStyle", 199},   {"冰雪皇冠", 520},
        {"雪人", 999},         {"带你去滑雪", 1999}, {"打企鹅", 99},
        {"打企鹅10连击", 999}, {"小黄鸭", 999},      {"机器人", 999},
        {"饭团", 99},          {"爱心煎蛋", 520},    {"回转寿司", 1999},
        {"海鲜盛宴", 3999},    {"爱心接力", 9},      {"接水挑战", 99},
        {"告白口令", 299},     {"爱神比心", 520},    {"去污皂", 9},
        {"玉米", 99},          {"瞌睡虫", 99},       {"我爱你", 520},
        {"守护之心", 520},     {"奖杯", 999},        {"拿去花吧", 999},
        {"排面", 6666},        {"幸运草", 9999},     {"戳戳脸", 199},
        {"入团卡", 10},        {"补给包", 5000},     {"大炮", 5000},
        {"战斗口粮", 1},       {"火药", 1},
    };
    // Catches a gift added to the catalogue but not to this table, or the reverse. On a mismatch
    // the function returns here, before it has added a single row.
    QCOMPARE(int(std::size(rows)), giftCount);

    int k = 0;
    for (const auto &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        // The number keeps the row names distinct and shows which label failed, as in "101 玫瑰".
        QTest::addRow("%d %s", 101 + k, row.name) << k << name << row.price;
        ++k;
    }
}

void tst_Catalogue::gift()
{
    QFETCH(int, k);
    QFETCH(QString, name);
    QFETCH(int, price);
    const QString path = giftPath(name);

    QCOMPARE(gifts[k].name, name);
    QCOMPARE(gifts[k].path, path);
    QCOMPARE(gifts[k].price, price);

    QLabelEx *label = board.giftLabel(k);
    QVERIFY(label);
    QCOMPARE(label->toolTip(), name);
    // A label without a picture gives a null pixmap here, and its empty size then fails the next
    // check.
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), QSize(50, 50));
    // The label shows its own gift's picture, not a neighbour's.
    const QImage expected =
        QPixmap(path).scaled(50, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation).toImage();
    // A picture missing from the resources would make the expected image null; checking it first
    // tells that case apart from a label showing the wrong picture.
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.toImage(), expected);

    // The chooser outlives the row, so each row attaches its own spy just before the enter event
    // and counts from zero.
    QSignalSpy hovered(chooser(), &Picture::picName);
    enter(label);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toString(), path);
    QCOMPARE(hovered.at(0).at(1).toInt(), price);

    // Nothing since the enter event has run the event loop, so the preview must have been filled
    // while that event was being handled. It turns the path it is given back into the bare name.
    QCOMPARE(board.previewName()->text(), name);
    QCOMPARE(board.previewPrice()->text(), QString::number(price) + QStringLiteral(" 陌币"));
}

void tst_Catalogue::giftNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("digits inside") << giftPath("打企鹅10连击") << "打企鹅10连击";
    QTest::newRow("digits only") << giftPath("666") << "666";
    QTest::newRow("latin") << giftPath("FreeStyle") << "FreeStyle";
    QTest::newRow("two ideographs") << giftPath("玫瑰") << "玫瑰";
    // The path is then nothing but prefix and suffix, the shortest one that still has both.
    QTest::newRow("empty name") << giftPath("") << "";
}

// Lengths count UTF-16 units: a byte count would cut the ideographs of the prefix apart.
void tst_Catalogue::giftNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The leading colons are needed: inside the class the plain name means this test slot, which
    // hides the free function.
    QCOMPARE(::giftNameFromPath(path), name);
}

// Prefix and suffix together take 5 + 4 = 9 UTF-16 units, and every path here is shorter;
// "C:/x.png" has 8. Simply subtracting the two lengths would give a negative count in each row.
void tst_Catalogue::giftNameFromGarbage_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << QString();
    QTest::newRow("one char") << ":";
    QTest::newRow("prefix only") << ":/图片/";
    QTest::newRow("shorter than prefix and suffix") << "a.png";
    QTest::newRow("file path") << "C:/x.png";
}

// Only catalogue paths are ever passed; anything else must merely not crash.
void tst_Catalogue::giftNameFromGarbage()
{
    QFETCH(QString, path);
    const QString name = ::giftNameFromPath(path);
    // An empty name passes too, since every string contains the empty one. Only text that does not
    // occur in the path fails.
    QVERIFY(path.contains(name));
}

// The labels of the catalogue's entries, in the order the form makes them.
void tst_Catalogue::preloadGivesTheDecodedPictures_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QVector<int>>("taken"); // catalogue indexes, in the order taken

    QVector<int> all(giftCount);
    std::iota(all.begin(), all.end(), 0);
    QTest::newRow("in catalogue order") << 1.0 << all;
    QTest::newRow("backwards, 150 %") << 1.5 << QVector<int>(all.crbegin(), all.crend());
    // The last, the first and a middle entry, so pictures are asked for out of order and most of
    // them are left untaken.
    QTest::newRow("a few, 200 %") << 2.0 << QVector<int> {46, 0, 23};
    QTest::newRow("none") << 1.0 << QVector<int>();
}

// Whichever thread decodes a picture, it is the picture decoded on the spot; it is given once, and
// only for the preload's own size and ratio; once taken, the picture is decoded on the spot again.
// However few are taken, the preload ends.
void tst_Catalogue::preloadGivesTheDecodedPictures()
{
    QFETCH(qreal, ratio);
    QFETCH(QVector<int>, taken);
    const QSize size = Picture::giftPictureSize;
    const QString first = Catalogue::gift(0).path;
    {
        // The inner block destroys the preload within the test, so a destructor that waited for
        // untaken pictures would hang this very row.
        GiftPicturePreload preload(size, ratio);
        // Both refused requests name picture 0, which three of the four rows take afterwards, so a
        // request with the wrong size or ratio must not use the picture up.
        QVERIFY(preload.take(first, QSize(75, 75), ratio).isNull());
        QVERIFY(preload.take(first, size, ratio + 0.25).isNull());
        // No gift has this name; the preload has to answer with a null image instead of waiting
        // for a picture that will not come.
        QVERIFY(preload.take(giftPath("无"), size, ratio).isNull());
        for (int k : taken) {
            const QString path = Catalogue::gift(k).path;
            const QImage image = preload.take(path, size, ratio);
            QVERIFY(!image.isNull());
            QCOMPARE(image, giftImage(path, size, ratio));
            QVERIFY(preload.take(path, size, ratio).isNull());
            QCOMPARE(preload.picture(path, size, ratio).toImage(),
                     giftPicture(path, size, ratio).toImage());
        }
    }
}

void tst_Catalogue::labelsInCreationOrder()
{
    QStringList expected;
    // These are the entries 0 to 20, each once, in the order the form creates them; from 21 on,
    // creation follows the catalogue.
    for (int k : {15, 2, 4, 1, 10, 16, 0, 20, 14, 11, 3, 6, 12, 17, 13, 9, 18, 8, 19, 5, 7})
        expected << Catalogue::labelName(k);
    for (int k = 21; k < giftCount; ++k)
        expected << Catalogue::labelName(k);
    expected << QStringLiteral("labelEx_QQ");

    QStringList actual;
    // QObject keeps its children in the order they were added, so this list shows the creation
    // order. Other kinds of children are skipped.
    for (QObject *child : chooser()->children()) {
        if (auto *label = qobject_cast<QLabelEx *>(child))
            actual << label->objectName();
    }
    QCOMPARE(actual, expected);
    // The search covers plain QLabels and nested ones as well: 47 gifts and the contact label make
    // 48, so a stray label of another type would show up.
    QCOMPARE(chooser()->findChildren<QLabel *>().size(), 48);
}

void tst_Catalogue::giftLabelGrid()
{
    for (int i = 0; i < giftCount; ++i) {
        QLabelEx *label = board.giftLabel(i);
        QVERIFY(label);
        // Ten cells of 50 pixels to a row. The last gift, i = 46, falls in row 4, column 6, at
        // 307, 208.
        QCOMPARE(label->geometry(), QRect(7 + 50 * (i % 10), 8 + 50 * (i / 10), 50, 50));
        QCOMPARE(label->styleSheet(), giftSheet);
        QVERIFY(label->text().isEmpty());
        // Without tracking, Qt delivers moves only while a button is held, and hovering would pass
        // no moves on.
        QVERIFY(label->hasMouseTracking());
    }
}

void tst_Catalogue::contactLabel()
{
    QLabelEx *label = board.contactLabel();
    QVERIFY(label);
    // Takes up the three cells after the last gift, which ends at x = 307 + 50 = 357 in the same
    // row.
    QCOMPARE(label->geometry(), QRect(357, 208, 150, 50));
    QCOMPARE(label->styleSheet(), contactSheet);
    QCOMPARE(label->text(),
             QStringLiteral("定做各类软件:\n联系QQ:") + QLatin1String(makerContactNumber));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(label->toolTip().isEmpty());
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(label->hasMouseTracking());
}

void tst_Catalogue::window()
{
    const Picture *chooser = this->chooser();
    QCOMPARE(chooser->objectName(), QStringLiteral("Picture"));
    QVERIFY(chooser->isWindow());
    QVERIFY(!chooser->isVisible());
    QCOMPARE(chooser->windowType(), Qt::Window);
    // The low bits hold the window type, compared above. With those masked out the hints must
    // match exactly, so an additional one fails as well.
    QCOMPARE(chooser->windowFlags() & ~Qt::WindowType_Mask,
             Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QCOMPARE(chooser->size(), QSize(512, 262));
    QCOMPARE(chooser->minimumSize(), QSize(512, 262));
    QCOMPARE(chooser->maximumSize(), QSize(512, 262));
    // The scoreboard's title.
    QCOMPARE(chooser->windowTitle(), BoardTexts::windowTitle());
    QVERIFY(chooser->styleSheet().isEmpty());
    QVERIFY(chooser->toolTip().isEmpty());
}

// The form connects by name, so names, overloads and order are the interface.
void tst_Catalogue::slotsAndSignals()
{
    // Written as moc normalises them, without spaces or const references. moc lists signals before
    // slots, so these four come first.
    QStringList expected {"wifi(QString,int)", "picName(QString,int)", "zShow(QMouseEvent*)",
                          "zClose()"};
    for (const char *pattern :
         {"on_%1_mouseLeftReleased()", "on_%1_moved(QMouseEvent*)", "on_%1_entered(QEvent*)"}) {
        for (int k = 0; k < giftCount; ++k)
            expected << QString::fromLatin1(pattern).arg(Catalogue::labelName(k));
    }
    expected << "on_labelEx_QQ_entered(QEvent*)";

    const QMetaObject &meta = Picture::staticMetaObject;
    // methodOffset skips the inherited methods. Four signals, 3 * 47 gift slots and one contact
    // slot make 146; the count catches an extra method at the end, which the loop below would not
    // reach.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 146);
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(QString::fromLatin1(method.methodSignature()), expected.at(i));
        QCOMPARE(method.methodType(), i < 4 ? QMetaMethod::Signal : QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Public);
    }
}

QTEST_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
