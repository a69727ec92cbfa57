// The scoreboard and the chooser on a desktop of two screens side by side, the second at another
// scale: the chooser keeps to the screen under the pointer, and the gift pictures are made again
// for the scale of the screen their window moves to. CTest runs this in a private X server with
// two screens (XVFB_SESSION_SECOND_SCREEN, QT_SCREEN_SCALE_FACTORS).

#include "choosertest.h"
#include "highdpi.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace choosertest;

namespace {

QScreen *screen(int index)
{
    return QGuiApplication::screens().value(index);
}

// The pixels of the given picture, scaled for a label of the given size on a screen of the
// given scale.
QImage expectedPicture(const QString &path, const QSize &label, qreal scale)
{
    return QPixmap::fromImage(
               QImage(path).scaled(label * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .toImage();
}

QImage pixelsOf(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1);
    return image;
}

void verifySidePictures(const Widget &board, qreal scale)
{
    for (int side = 0; side < 2; ++side) {
        const Side widgets(board, side);
        const QPixmap shown = widgets.picture->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.devicePixelRatio(), scale);
        QCOMPARE(pixelsOf(shown),
                 expectedPicture(giftPath(widgets.name->text()), QSize(75, 75), scale));
    }
}

void verifyChooserPictures(const Picture *chooser, qreal scale)
{
    GiftCatalogue gifts;
    fillGiftCatalogue(gifts);
    for (int k = 0; k < giftCount; ++k) {
        const QPixmap shown = giftLabel(chooser, 101 + k)->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.devicePixelRatio(), scale);
        QCOMPARE(pixelsOf(shown), expectedPicture(gifts[k].path, QSize(50, 50), scale));
    }
}

} // namespace

class tst_Screens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void chooserStaysOnPointerScreen_data();
    void chooserStaysOnPointerScreen();
    void sidePicturesFollowTheWindow();
    void chooserPicturesFollowTheChooser();
};

// The desktop the test is for: a 1920 x 1080 screen at 100 %, and right of it one at 150 %, whose
// 2880 x 1080 pixels Qt 5 shows as 1920 x 1080 at the place where they begin.
void tst_Screens::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(screen(0)->geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(screen(1)->geometry(), QRect(1920, 0, 1920, 1080));
    QCOMPARE(screen(0)->devicePixelRatio(), 1.0);
    QCOMPARE(screen(1)->devicePixelRatio(), 1.5);
}

void tst_Screens::chooserStaysOnPointerScreen_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QPoint>("opensAt");

    QTest::newRow("first screen, right edge") << QPoint(1910, 100) << 0 << QPoint(1230, 100);
    QTest::newRow("first screen, bottom right") << QPoint(1919, 1079) << 0 << QPoint(1230, 775);
    QTest::newRow("second screen, left edge") << QPoint(1920, 100) << 1 << QPoint(1920, 100);
    QTest::newRow("second screen, middle") << QPoint(2500, 500) << 1 << QPoint(2500, 500);
    QTest::newRow("second screen, right edge") << QPoint(3830, 100) << 1 << QPoint(3150, 100);
    QTest::newRow("second screen, bottom right") << QPoint(3839, 1079) << 1 << QPoint(3150, 775);
}

// Wherever the right click, the whole chooser opens on the screen under the pointer.
void tst_Screens::chooserStaysOnPointerScreen()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, screen);
    QFETCH(QPoint, opensAt);

    Widget board;
    board.move(100, 100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    Picture *chooser = board.chooser();
    rightClick(eventTarget(board, "label_r"), pointer);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));

    QCOMPARE(chooser->pos(), opensAt);
    QTRY_COMPARE(chooser->windowHandle()->screen(), ::screen(screen));
    QVERIFY(::screen(screen)->geometry().contains(chooser->geometry()));
}

// A window moved to the screen at 150 % shows pictures with its pixels, and moved back those of
// 100 %, pixel for pixel as before. A gift picked there is made for that screen, too.
void tst_Screens::sidePicturesFollowTheWindow()
{
    Widget board;
    board.move(100, 100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    verifySidePictures(board, 1);
    const QImage leftAtFirst = Side(board, 0).picture->pixmap(Qt::ReturnByValue).toImage();

    board.move(2100, 100);
    QTRY_COMPARE(board.windowHandle()->screen(), screen(1));
    verifySidePictures(board, 1.5);

    rightClick(eventTarget(board, "label_l"), QPoint(2200, 200));
    QTest::mouseClick(giftLabel(board.chooser(), 117), Qt::LeftButton);
    QCOMPARE(Side(board, 0).name->text(), QStringLiteral("FreeStyle"));
    verifySidePictures(board, 1.5);
    QTest::keyClick(&board, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Side(board, 0).name->text(), QStringLiteral("爱心火箭"));

    board.move(100, 100);
    QTRY_COMPARE(board.windowHandle()->screen(), screen(0));
    verifySidePictures(board, 1);
    QCOMPARE(Side(board, 0).picture->pixmap(Qt::ReturnByValue).toImage(), leftAtFirst);
}

// The chooser opened on the screen at 150 % shows its 47 pictures with that screen's pixels, and
// opened on the first screen those of 100 %.
void tst_Screens::chooserPicturesFollowTheChooser()
{
    Widget board;
    board.move(100, 100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    Picture *chooser = board.chooser();
    for (const auto &[pointer, onScreen] :
         {std::pair(QPoint(300, 500), 0), std::pair(QPoint(2100, 300), 1),
          std::pair(QPoint(200, 100), 0), std::pair(QPoint(2500, 200), 1)}) {
        rightClick(eventTarget(board, "label_r"), pointer);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QTRY_COMPARE(chooser->windowHandle()->screen(), screen(onScreen));
        verifyChooserPictures(chooser, screen(onScreen)->devicePixelRatio());
        chooser->close();
    }
}

int main(int argc, char *argv[])
{
    // As the program starts.
    enableHighDpiScaling();
    QApplication app(argc, argv);
    tst_Screens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
