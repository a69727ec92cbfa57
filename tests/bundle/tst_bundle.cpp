#include "giftcatalogue.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTest>

namespace {

// The gift names in catalogue order.
const QStringList giftNames = {
    "玫瑰",         "棒棒糖",   "金话筒",    "暖暖",     "告白气球", "跑车",       "游艇",
    "爱心火箭",     "黑桃酒",   "眼镜",      "干杯",     "闪耀灯球", "掌声",       "666",
    "么么哒",       "猪猪喷雾", "FreeStyle", "冰雪皇冠", "雪人",     "带你去滑雪", "打企鹅",
    "打企鹅10连击", "小黄鸭",   "机器人",    "饭团",     "爱心煎蛋", "回转寿司",   "海鲜盛宴",
    "爱心接力",     "接水挑战", "告白口令",  "爱神比心", "去污皂",   "玉米",       "瞌睡虫",
    "我爱你",       "守护之心", "奖杯",      "拿去花吧", "排面",     "幸运草",     "戳戳脸",
    "入团卡",       "补给包",   "大炮",      "战斗口粮", "火药",
};

const QString giftDir = QStringLiteral(":/图片");

QString giftPath(const QString &name)
{
    return giftDir + '/' + name + ".png";
}

QStringList topLevelFiles()
{
    return {":/1.ico", ":/2.png", ":/11.png"};
}

QStringList allFiles()
{
    QStringList files = topLevelFiles();
    for (const QString &name : giftNames)
        files << giftPath(name);
    return files;
}

bool isOpaqueWhite(QRgb p)
{
    return p == qRgba(255, 255, 255, 255);
}

// Rows of column x of the callout that are not fully transparent.
QList<int> opaqueRows(const QImage &image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) != 0)
            rows << y;
    }
    return rows;
}

} // namespace

class tst_Bundle : public QObject
{
    Q_OBJECT

private slots:
    void holdsExactlyOurFiles();
    void catalogueGiftsResolve();
    void storedUncompressed();
    void formatVersion2();
    void pictures_data();
    void pictures();
    void calloutShape();
    void giftArtwork_data();
    void giftArtwork();
    void giftsAreDistinct();
};

void tst_Bundle::holdsExactlyOurFiles()
{
    // Other libraries register trees of their own under ":/"; ours are the top-level files and
    // the gift folder.
    QStringList top;
    QStringList tops;
    for (QDirIterator it(":/", QDir::AllEntries | QDir::Hidden); it.hasNext();) {
        const QString path = it.next();
        if (it.fileInfo().isFile())
            top << path;
        tops << path;
    }
    top.sort();
    QStringList expectedTop = topLevelFiles();
    expectedTop.sort();
    QCOMPARE(top, expectedTop);
    QVERIFY(tops.contains(giftDir));

    QStringList gifts;
    for (QDirIterator it(giftDir, QDir::AllEntries | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QVERIFY2(it.fileInfo().isFile(), qPrintable(path + " is not a file"));
        gifts << path;
    }
    QCOMPARE(gifts.size(), 47);
    QStringList expectedGifts;
    for (const QString &name : giftNames)
        expectedGifts << giftPath(name);
    gifts.sort();
    expectedGifts.sort();
    QCOMPARE(gifts, expectedGifts);

    // The lookup is exact: no other spelling finds a picture.
    QVERIFY(!QFile::exists(":/图片/freestyle.png"));
    QVERIFY(!QFile::exists(":/图片/打企鹅十连击.png"));
    QVERIFY(!QFile::exists(":/图片/666.PNG"));
}

void tst_Bundle::catalogueGiftsResolve()
{
    // The catalogue addresses each gift by its path, and cuts the name out of it.
    GiftCatalogue gifts;
    fillGiftCatalogue(gifts);
    for (int k = 0; k < giftCount; ++k) {
        QCOMPARE(gifts[k].path, giftPath(giftNames[k]));
        QVERIFY2(QFile::exists(gifts[k].path), qPrintable(gifts[k].path));
        QCOMPARE(giftNameFromPath(gifts[k].path), giftNames[k]);
    }
}

void tst_Bundle::storedUncompressed()
{
    for (const QString &path : allFiles()) {
        const QResource resource(path);
        QVERIFY2(resource.isValid(), qPrintable(path));
        QVERIFY2(resource.compressionAlgorithm() == QResource::NoCompression, qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), resource.size());
    }
}

// Format version 2, which every Qt 5 from 5.8 on reads. The version shows only in the call that
// registers the bundle, so it is read from the resource compiler's output that the build compiled.
void tst_Bundle::formatVersion2()
{
    // One output per configuration that a multi-configuration generator has built.
    QStringList generated;
    for (QDirIterator it(QStringLiteral(GIFTBOARD_AUTOGEN_DIR), {"qrc_resources*.cpp"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        generated << it.next();
    QVERIFY(!generated.isEmpty());
    const QRegularExpression version(QStringLiteral("\\bint version = (\\d+);"));
    for (const QString &path : generated) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString source = QString::fromUtf8(file.readAll());
        for (const QString &resource : allFiles())
            QVERIFY2(source.contains("resources/" + resource.mid(2) + '\n'), qPrintable(resource));

        // Once to register the bundle, once to unregister it.
        QStringList versions;
        for (auto match = version.globalMatch(source); match.hasNext();)
            versions << match.next().captured(1);
        QCOMPARE(versions, QStringList({"2", "2"}));
    }
}

void tst_Bundle::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    QTest::newRow("icon") << ":/1.ico" << QByteArray("ico") << QSize(32, 32) << true;
    QTest::newRow("background") << ":/2.png" << QByteArray("png") << QSize(410, 173) << false;
    QTest::newRow("callout") << ":/11.png" << QByteArray("png") << QSize(169, 80) << true;
    for (const QString &name : giftNames)
        QTest::newRow(qPrintable(name))
            << giftPath(name) << QByteArray("png") << QSize(150, 150) << true;
}

void tst_Bundle::pictures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.hasAlphaChannel(), alpha);
}

void tst_Bundle::calloutShape()
{
    const QImage callout = QImage(":/11.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(callout.size(), QSize(169, 80));

    // Opaque white or fully transparent, nothing in between.
    for (int y = 0; y < callout.height(); ++y) {
        for (int x = 0; x < callout.width(); ++x) {
            const QRgb p = callout.pixel(x, y);
            QVERIFY2(qAlpha(p) == 0 || isOpaqueWhite(p),
                     qPrintable(QString("pixel %1,%2 is neither white nor clear").arg(x).arg(y)));
        }
    }

    // The panel fills columns 9 to 167; only its corners are cut, by one or two pixels.
    const QPoint corners[] = {{9, 0}, {167, 0}, {9, 79}, {167, 79}};
    for (int y = 0; y < 80; ++y) {
        for (int x = 9; x <= 167; ++x) {
            bool inCut = false;
            for (const QPoint c : corners)
                inCut |= qAbs(x - c.x()) + qAbs(y - c.y()) <= 2;
            if (!inCut) {
                QVERIFY2(qAlpha(callout.pixel(x, y)) == 255,
                         qPrintable(QString("panel pixel %1,%2 is not opaque").arg(x).arg(y)));
            }
        }
    }
    for (const QPoint c : corners)
        QVERIFY2(qAlpha(callout.pixel(c)) == 0,
                 qPrintable(QString("corner %1,%2 is not cut").arg(c.x()).arg(c.y())));

    // Nothing beyond the panel on either side but the tip.
    QCOMPARE(opaqueRows(callout, 0), QList<int>());
    QCOMPARE(opaqueRows(callout, 168), QList<int>());

    // The tip: a triangle at half height that narrows from rows 31..48 to rows 38..41.
    QCOMPARE(opaqueRows(callout, 1), (QList<int> {38, 39, 40, 41}));
    QList<int> previous = opaqueRows(callout, 1);
    int top = 80;
    int bottom = -1;
    for (int x = 2; x <= 8; ++x) {
        const QList<int> rows = opaqueRows(callout, x);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.last() - rows.first() + 1, rows.size()); // one run
        QVERIFY2(rows.first() <= previous.first() && rows.last() >= previous.last(),
                 qPrintable(QString("column %1 is narrower than the one left of it").arg(x)));
        top = qMin(top, rows.first());
        bottom = qMax(bottom, rows.last());
        previous = rows;
    }
    QCOMPARE(top, 31);
    QCOMPARE(bottom, 48);
}

void tst_Bundle::giftArtwork_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &name : giftNames)
        QTest::newRow(qPrintable(name)) << giftPath(name);
}

void tst_Bundle::giftArtwork()
{
    QFETCH(QString, path);

    // Artwork on a transparent ground: some clear pixels, some opaque ones in several colours.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(150, 150));
    int clear = 0;
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0) {
                ++clear;
            } else if (qAlpha(p) == 255) {
                ++opaque;
                colours.insert(p);
            }
        }
    }
    QVERIFY2(opaque > 0, "no opaque pixel");
    QVERIFY2(colours.size() > 1, "a single colour");
    QVERIFY2(clear > 0, "no transparent ground");
}

void tst_Bundle::giftsAreDistinct()
{
    QHash<QByteArray, QString> seen;
    for (const QString &name : giftNames) {
        const QImage image = QImage(giftPath(name)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                int(image.sizeInBytes()));
        const QByteArray hash = QCryptographicHash::hash(pixels, QCryptographicHash::Sha1);
        QVERIFY2(!seen.contains(hash),
                 qPrintable(QString("%1 shows the same picture as %2").arg(name, seen[hash])));
        seen.insert(hash, name);
    }
}

QTEST_MAIN(tst_Bundle)
#include "tst_bundle.moc"
