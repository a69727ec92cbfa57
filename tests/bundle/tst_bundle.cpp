#include "catalogue.h"
#include "giftcatalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <utility>

namespace {

const QString giftDir = QStringLiteral(":/图片");

QString giftPath(const QString &name)
{
    return giftDir + '/' + name + ".png";
}

QStringList topLevelFiles()
{
    return {":/1.ico", ":/2.png", ":/11.png"};
}

QStringList giftPaths()
{
    QStringList paths;
    for (const GiftRecord &gift : Catalogue::gifts())
        paths << gift.path;
    return paths;
}

QStringList allFiles()
{
    return topLevelFiles() + giftPaths();
}

// A PNG's bit depth and colour type (2 RGB, 6 RGBA), from its header; -1 for anything else.
std::pair<int, int> pngFormat(const QByteArray &data)
{
    if (!data.startsWith("\x89PNG\r\n\x1a\n") || data.mid(12, 4) != "IHDR" || data.size() < 26)
        return {-1, -1};
    return {quint8(data.at(24)), quint8(data.at(25))};
}

// What one list holds that the other lacks, both ways; empty where they hold the same.
QString listDifference(QStringList actual, QStringList expected)
{
    actual.sort();
    expected.sort();
    QStringList extra;
    for (const QString &item : actual) {
        if (!expected.removeOne(item))
            extra << item;
    }
    if (extra.isEmpty() && expected.isEmpty())
        return {};
    return QStringLiteral("not in the catalogue: %1; missing: %2")
        .arg(extra.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void collectionListsTheCatalogue();
    void giftFolderHoldsTheCatalogue();
    void holdsExactlyOurFiles();
    void catalogueGiftsResolve();
    void storedUncompressed();
    void formatVersion2();
    void pictures_data();
    void pictures();
    void iconLayout();
    void calloutShape();
    void giftArtwork_data();
    void giftArtwork();
    void giftsAreDistinct();
    void installerPictures_data();
    void installerPictures();
};

// The resource collection that the build compiles lists the three files at the top and the
// catalogue's gifts, nothing else.
void tst_Bundle::collectionListsTheCatalogue()
{
    QFile collection(QStringLiteral(GIFTBOARD_RESOURCES_DIR "/resources.qrc"));
    QVERIFY2(collection.open(QIODevice::ReadOnly), qPrintable(collection.fileName()));
    QStringList listed;
    QStringList prefixes;
    QXmlStreamReader xml(&collection);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefixes << xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file"))
            listed << QStringLiteral(":/") + xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(prefixes, QStringList {"/"});

    const QString difference = listDifference(listed, allFiles());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// No picture lies in the gift folder that the catalogue does not show.
void tst_Bundle::giftFolderHoldsTheCatalogue()
{
    QDir folder(QStringLiteral(GIFTBOARD_RESOURCES_DIR "/图片"));
    QVERIFY2(folder.exists(), qPrintable(folder.path()));
    const QStringList files =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected;
    for (const GiftRecord &gift : Catalogue::gifts())
        expected << gift.name + QStringLiteral(".png");
    const QString difference = listDifference(files, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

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
    QCOMPARE(gifts.size(), giftCount);
    QStringList expectedGifts = giftPaths();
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
    // The catalogue addresses each gift by its path in the gift folder, and cuts the name out
    // of it.
    for (const GiftRecord &gift : Catalogue::gifts()) {
        QCOMPARE(gift.path, giftPath(gift.name));
        QVERIFY2(QFile::exists(gift.path), qPrintable(gift.path));
        QCOMPARE(giftNameFromPath(gift.path), gift.name);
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
    // A PNG's 8-bit colour type: 2 RGB, 6 RGBA; -1 for the icon.
    QTest::addColumn<int>("colourType");

    QTest::newRow("icon") << ":/1.ico" << QByteArray("ico") << QSize(32, 32) << true << -1;
    QTest::newRow("background") << ":/2.png" << QByteArray("png") << QSize(410, 173) << false << 2;
    QTest::newRow("callout") << ":/11.png" << QByteArray("png") << QSize(169, 80) << true << 6;
    for (const GiftRecord &gift : Catalogue::gifts())
        QTest::newRow(qPrintable(gift.name))
            << gift.path << QByteArray("png") << QSize(150, 150) << true << 6;
}

void tst_Bundle::pictures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);
    QFETCH(int, colourType);

    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.hasAlphaChannel(), alpha);
    if (colourType >= 0)
        QCOMPARE(pngFormat(contents(path)), std::make_pair(8, colourType));
}

// One 32 x 32 entry, a classic 32-bit BGRA bitmap with its mask, which every Windows and Qt's
// plug-in read.
void tst_Bundle::iconLayout()
{
    const QByteArray icon = contents(":/1.ico");
    QVERIFY(icon.size() > 22 + 16);
    const auto *bytes = reinterpret_cast<const uchar *>(icon.constData());
    const auto word = [bytes](int at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto dword = [bytes](int at) { return qFromLittleEndian<quint32>(bytes + at); };

    // Reserved, type icon, one image.
    QCOMPARE(word(0), quint16(0));
    QCOMPARE(word(2), quint16(1));
    QCOMPARE(word(4), quint16(1));
    // The entry: 32 x 32 at 32 bits, its bitmap filling the rest of the file.
    QCOMPARE(int(bytes[6]), 32);
    QCOMPARE(int(bytes[7]), 32);
    QCOMPARE(word(12), quint16(32));
    const quint32 size = dword(14);
    const quint32 offset = dword(18);
    QCOMPARE(qint64(offset) + size, qint64(icon.size()));
    // The bitmap's header: 40 bytes, 32 wide, twice 32 high for the image and its mask, 32 bits.
    QVERIFY(qint64(offset) + 16 <= icon.size());
    QCOMPARE(dword(int(offset)), quint32(40));
    QCOMPARE(qint32(dword(int(offset) + 4)), 32);
    QCOMPARE(qint32(dword(int(offset) + 8)), 64);
    QCOMPARE(word(int(offset) + 14), quint16(32));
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

    // Row by row, exactly: the panel spans columns 9 + cut to 167 - cut, its corner rows cut by
    // two and one pixels; the tip's rows start at column 1 + their distance from rows 38..41.
    const QHash<int, int> cuts {{0, 2}, {1, 1}, {78, 1}, {79, 2}};
    for (int y = 0; y < callout.height(); ++y) {
        const int first =
            y >= 31 && y <= 48 ? 1 + qMax(qMax(38 - y, y - 41), 0) : 9 + cuts.value(y);
        const int last = 167 - cuts.value(y);
        for (int x = 0; x < callout.width(); ++x) {
            const QRgb p = callout.pixel(x, y);
            const bool inside = x >= first && x <= last;
            QVERIFY2(inside ? isOpaqueWhite(p) : qAlpha(p) == 0,
                     qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 8, 16)));
        }
    }
}

void tst_Bundle::giftArtwork_data()
{
    QTest::addColumn<QString>("path");
    for (const GiftRecord &gift : Catalogue::gifts())
        QTest::newRow(qPrintable(gift.name)) << gift.path;
}

void tst_Bundle::giftArtwork()
{
    QFETCH(QString, path);

    // Artwork on a transparent ground: some clear pixels, some opaque ones in several colours.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(150, 150));
    int clear = 0;
    int opaque = 0;
    int inked = 0;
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
            if (qAlpha(p) > 128)
                ++inked;
        }
    }
    QVERIFY2(opaque > 0, "no opaque pixel");
    QVERIFY2(colours.size() > 1, "a single colour");
    QVERIFY2(clear > 0, "no transparent ground");
    // More than a tenth of the picture is drawn.
    QVERIFY2(inked > image.width() * image.height() / 10, "nearly blank");
}

void tst_Bundle::giftsAreDistinct()
{
    QHash<QByteArray, QString> seen;
    for (const GiftRecord &gift : Catalogue::gifts()) {
        const QString &name = gift.name;
        const QImage image = QImage(gift.path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                int(image.sizeInBytes()));
        const QByteArray hash = QCryptographicHash::hash(pixels, QCryptographicHash::Sha1);
        QVERIFY2(!seen.contains(hash),
                 qPrintable(QString("%1 shows the same picture as %2").arg(name, seen[hash])));
        seen.insert(hash, name);
    }
}

void tst_Bundle::installerPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Where the scoreboard's gradient starts and ends: the top-left and top-right corner of the
    // title strip (2.png), which the picture shows from top to bottom or from left to right.
    QTest::addColumn<QPoint>("purple");
    QTest::addColumn<QPoint>("pink");

    // NSIS's MUI_WELCOMEFINISHPAGE_BITMAP, left of the first and the last page.
    QTest::newRow("welcome") << "welcome.bmp" << QSize(164, 314) << QPoint(0, 0) << QPoint(0, 313);
    // MUI_HEADERIMAGE_BITMAP, in the header of the other pages.
    QTest::newRow("header") << "header.bmp" << QSize(150, 57) << QPoint(0, 0) << QPoint(149, 0);
}

// The installer's pages show the program's own face: the microphone of its icon on the
// scoreboard's gradient, as the 24-bit uncompressed BMP without palette that NSIS loads.
void tst_Bundle::installerPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, purple);
    QFETCH(QPoint, pink);

    const QString path = QStringLiteral(GIFTBOARD_RESOURCES_DIR "/installer/") + name;
    const QByteArray bmp = contents(path);
    QVERIFY2(bmp.size() > 54, qPrintable(path));
    const auto *bytes = reinterpret_cast<const uchar *>(bmp.constData());
    const auto word = [bytes](int at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto dword = [bytes](int at) { return qFromLittleEndian<quint32>(bytes + at); };
    const int stride = (size.width() * 3 + 3) / 4 * 4;

    // File header: the size of the file, the pixels right after the two headers.
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(qint64(dword(2)), qint64(bmp.size()));
    QCOMPARE(dword(10), quint32(14 + 40));
    // BITMAPINFOHEADER: bottom-up rows (a positive height), one plane, 24 bits, BI_RGB, no
    // palette; the rows, each padded to four bytes, fill the rest of the file.
    QCOMPARE(dword(14), quint32(40));
    QCOMPARE(qint32(dword(18)), size.width());
    QCOMPARE(qint32(dword(22)), size.height());
    QCOMPARE(word(26), quint16(1));
    QCOMPARE(word(28), quint16(24));
    QCOMPARE(dword(30), quint32(0));
    QCOMPARE(dword(46), quint32(0));
    QCOMPARE(bmp.size(), 14 + 40 + stride * size.height());

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QVERIFY(!image.hasAlphaChannel());

    const QImage strip(QStringLiteral(":/2.png"));
    QCOMPARE(image.pixel(purple), strip.pixel(0, 0));
    QCOMPARE(image.pixel(pink), strip.pixel(strip.width() - 1, 0));

    // The microphone: the gold of its handle and the light grey of its head, which the
    // gradient has nowhere.
    int gold = 0;
    int grey = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            gold += c.red() > 200 && c.green() > 150 && c.blue() < 100;
            grey += c.value() > 160 && c.saturation() < 20;
        }
    }
    const int area = image.width() * image.height();
    QVERIFY2(gold > area / 100, qPrintable(QString("%1 gold pixels").arg(gold)));
    QVERIFY2(grey > area / 100, qPrintable(QString("%1 light grey pixels").arg(grey)));
}

QTEST_MAIN(tst_Bundle)
#include "tst_bundle.moc"
