// Gift pictures on a scaled desktop: each is scaled to the device pixels behind its label, so it
// is sharp at 125 % to 200 %, and at 100 % it is the picture scaled to the label, as ever.
// CTest runs this at QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2.

#include "boardtest.h"
#include "catalogue.h"
#include "giftpictures.h"
#include "qlabelex.h"
#include "sidegift.h"

#include <QLabel>
#include <QtTest>

namespace {

qreal desktopScale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

} // namespace

class tst_Sharpness : public BoardTest
{
    Q_OBJECT

public:
    tst_Sharpness()
        : BoardTest(Presentation::Hidden)
    {
    }

private slots:
    void initTestCase();

    void sidePictures_data();
    void sidePictures();
    void sidePictureShownPixelForPixel();
    void chooserPictures();
};

void tst_Sharpness::initTestCase()
{
    QVERIFY(qFuzzyCompare(qApp->devicePixelRatio(), desktopScale()));
}

void tst_Sharpness::sidePictures_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("pick"); // empty: the starting gift

    QTest::newRow("left at start") << int(LeftSide) << QString();
    QTest::newRow("right at start") << int(RightSide) << QString();
    QTest::newRow("left after a pick") << int(LeftSide) << "玫瑰";
    QTest::newRow("right after a pick") << int(RightSide) << "FreeStyle";
}

void tst_Sharpness::sidePictures()
{
    QFETCH(int, side);
    QFETCH(QString, pick);

    QString path = startingGifts[side].path;
    if (!pick.isEmpty()) {
        board.openChooser(side, QPoint(20, 30));
        QVERIFY(board.pickGift(pick));
        path = giftPathFromName(pick);
    }
    const QPixmap shown = board.giftPicture(side)->pixmap(Qt::ReturnByValue);
    const qreal scale = desktopScale();
    QCOMPARE(shown.devicePixelRatio(), scale);
    const QSize pixels = QSize(75, 75) * scale;
    QCOMPARE(shown.size(), pixels);
    QCOMPARE(GiftPictures::pixelsOf(shown),
             QPixmap(path).scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation).toImage());
    // At 200 % the label has the 150 x 150 pixels of the picture itself.
    if (scale == 2)
        QCOMPARE(GiftPictures::pixelsOf(shown), QPixmap(path).toImage());
}

// What the label paints: the picture's own pixels, one to one, not a smaller copy blown up.
void tst_Sharpness::sidePictureShownPixelForPixel()
{
    QLabel *label = board.giftPicture(RightSide);
    const QImage picture = label->pixmap(Qt::ReturnByValue)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.devicePixelRatio(), desktopScale());

    int compared = 0;
    const int width = qMin(shown.width(), picture.width());
    const int height = qMin(shown.height(), picture.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            QVERIFY2(shown.pixel(x, y) == p, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            ++compared;
        }
    }
    QVERIFY(compared > width * height / 10);
}

void tst_Sharpness::chooserPictures()
{
    const qreal scale = desktopScale();
    const QSize pixels = QSize(50, 50) * scale;
    for (int k = 0; k < giftCount; ++k) {
        const QPixmap shown = board.giftLabel(k)->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.devicePixelRatio(), scale);
        QCOMPARE(shown.size(), pixels);
        const QImage expected = QImage(Catalogue::gift(k).path)
                                    .scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QCOMPARE(GiftPictures::pixelsOf(shown), QPixmap::fromImage(expected).toImage());
    }
}

QTEST_MAIN(tst_Sharpness)
#include "tst_sharpness.moc"
