// The scoreboard and the chooser on a desktop of two screens side by side, the second at another
// scale: the chooser keeps to the screen under the pointer, and the gift pictures are made again
// for the scale of the screen their window moves to. CTest runs this in a private X server with
// two screens (XVFB_SESSION_SECOND_SCREEN, QT_SCREEN_SCALE_FACTORS).

#include "boardtest.h"
#include "catalogue.h"
#include "giftpictures.h"
#include "highdpi.h"
#include "picture.h"
#include "qlabelex.h"
#include "sidegift.h"
#include "widget.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

QScreen *screen(int index)
{
    return QGuiApplication::screens().value(index);
}

} // namespace

class tst_Screens : public BoardTest
{
    Q_OBJECT

public:
    tst_Screens()
        : BoardTest(Presentation::Shown, Lifetime::PerFunction, QPoint(100, 100))
    {
    }

    // QTEST_MAIN calls this before the application exists: the scales as the program has them.
    static void initMain() { enableHighDpiScaling(); }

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

    Picture *chooser = board.chooser();
    board.openChooser(RightSide, pointer);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));

    QCOMPARE(chooser->pos(), opensAt);
    QTRY_COMPARE(chooser->windowHandle()->screen(), ::screen(screen));
    QVERIFY(::screen(screen)->geometry().contains(chooser->geometry()));
}

// A window moved to the screen at 150 % shows pictures with its pixels, and moved back those of
// 100 %, pixel for pixel as before. A gift picked there is made for that screen, too.
void tst_Screens::sidePicturesFollowTheWindow()
{
    Widget *window = board.window();
    GiftPictures::verifySides(board, 1);
    const QImage leftAtFirst = board.giftPicture(LeftSide)->pixmap(Qt::ReturnByValue).toImage();

    window->move(2100, 100);
    QTRY_COMPARE(window->windowHandle()->screen(), screen(1));
    GiftPictures::verifySides(board, 1.5);

    board.openChooser(LeftSide, QPoint(2200, 200));
    QVERIFY(board.pickGift(QStringLiteral("FreeStyle")));
    QCOMPARE(board.giftName(LeftSide)->text(), QStringLiteral("FreeStyle"));
    GiftPictures::verifySides(board, 1.5);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(board.giftName(LeftSide)->text(), giftNameFromPath(startingGifts[LeftSide].path));

    window->move(100, 100);
    QTRY_COMPARE(window->windowHandle()->screen(), screen(0));
    GiftPictures::verifySides(board, 1);
    QCOMPARE(board.giftPicture(LeftSide)->pixmap(Qt::ReturnByValue).toImage(), leftAtFirst);
}

// The chooser opened on the screen at 150 % shows its 47 pictures with that screen's pixels, and
// opened on the first screen those of 100 %.
void tst_Screens::chooserPicturesFollowTheChooser()
{
    Picture *chooser = board.chooser();
    for (const auto &[pointer, onScreen] :
         {std::pair(QPoint(300, 500), 0), std::pair(QPoint(2100, 300), 1),
          std::pair(QPoint(200, 100), 0), std::pair(QPoint(2500, 200), 1)}) {
        board.openChooser(RightSide, pointer);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QTRY_COMPARE(chooser->windowHandle()->screen(), screen(onScreen));
        GiftPictures::verifyChooser(board, screen(onScreen)->devicePixelRatio());
        chooser->close();
    }
}

QTEST_MAIN(tst_Screens)

#include "tst_screens.moc"
