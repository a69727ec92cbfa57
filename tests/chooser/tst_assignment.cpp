// The scoreboard, its chooser and the preview together: opening the chooser for a side, picking
// a gift for that side, and the preview that follows the pointer over the chooser.

#include "buildconfig.h"
#include "chooserplacement.h"
#include "choosertest.h"

#include <QScreen>
#include <QtTest>

#include <memory>

using namespace choosertest;

class tst_Assignment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startingGifts();
    void placement_data();
    void placement();
    void retarget();
    void pick_data();
    void pick();
    void onlyLeftReleasePicks();

    void previewPlacement_data();
    void previewPlacement();
    void previewBesideChooserDespiteLateReport();
    void keptOnScreen_data();
    void keptOnScreen();
    void previewFollowsPointer();

private:
    // Never closed: closing the scoreboard ends the process.
    std::unique_ptr<Widget> board;
};

void tst_Assignment::init()
{
    board = std::make_unique<Widget>();
}

void tst_Assignment::cleanup()
{
    board.reset();
}

void tst_Assignment::startingGifts()
{
    verifySide(Side(*board, 0), "爱心火箭", "18888");
    verifySide(Side(*board, 1), "游艇", "6999");
    QCOMPARE(board->editedSide(), 1);
    for (const char *count : {"label_1", "label_2", "label_4"})
        QCOMPARE(board->findChild<QLabel *>(count)->text(), QString());

    QVERIFY(board->chooser());
    QVERIFY(board->chooser()->isWindow());
    QVERIFY(!board->chooser()->isVisible());
    QVERIFY(board->preview());
    QVERIFY(board->preview()->isWindow());
    QVERIFY(!board->preview()->isVisible());
    QCOMPARE(previewLabel(board->preview(), "label_name")->text(), QStringLiteral("小星星"));
}

// The chooser opens at the pointer, kept 690 x 305 away from the screen's right and bottom edges
// (more than its own size) and not bounded on the top left. Rows need their own screen size;
// the offscreen screen is 800 x 600, and CTest runs this again on a 1920 x 1080 one.
void tst_Assignment::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("opensAt");
    QTest::addColumn<int>("side");

    const QSize fullHd(1920, 1080);
    QTest::newRow("full hd, beyond both bounds")
        << fullHd << "label_l" << QPoint(1500, 900) << QPoint(1230, 775) << 0;
    QTest::newRow("full hd, inside")
        << fullHd << "label_r" << QPoint(100, 100) << QPoint(100, 100) << 1;
    QTest::newRow("full hd, on the bounds")
        << fullHd << "plainTextEdit1" << QPoint(1230, 775) << QPoint(1230, 775) << 0;
    QTest::newRow("full hd, one past the bounds")
        << fullHd << "plainTextEdit2" << QPoint(1231, 776) << QPoint(1230, 775) << 1;
    QTest::newRow("full hd, right only")
        << fullHd << "label_r" << QPoint(1919, 300) << QPoint(1230, 300) << 1;
    QTest::newRow("full hd, off the top left")
        << fullHd << "label_l" << QPoint(-40, -30) << QPoint(-40, -30) << 0;

    const QSize small(800, 600);
    QTest::newRow("800x600, beyond both bounds")
        << small << "label_l" << QPoint(1500, 900) << QPoint(110, 295) << 0;
    QTest::newRow("800x600, inside")
        << small << "label_r" << QPoint(100, 100) << QPoint(100, 100) << 1;
    QTest::newRow("800x600, right only")
        << small << "plainTextEdit1" << QPoint(300, 200) << QPoint(110, 200) << 0;
    QTest::newRow("800x600, bottom only")
        << small << "plainTextEdit2" << QPoint(50, 500) << QPoint(50, 295) << 1;
}

void tst_Assignment::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QString, target);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, opensAt);
    QFETCH(int, side);

    if (QGuiApplication::primaryScreen()->geometry().size() != screen)
        QSKIP("row for another screen size");

    Picture *chooser = board->chooser();
    QWidget *clicked = eventTarget(*board, target);
    sendMouse(clicked, QEvent::MouseButtonPress, Qt::RightButton, pointer);
    QVERIFY2(!chooser->isVisible(), "opened on the press");
    sendMouse(clicked, QEvent::MouseButtonRelease, Qt::RightButton, pointer);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), opensAt);
    QCOMPARE(board->editedSide(), side);

    // The next pick goes to that side, and only there.
    const QStringList otherSide = Side(*board, 1 - side).texts();
    QTest::mouseClick(giftLabel(chooser, 101), Qt::LeftButton);
    verifySide(Side(*board, side), "玫瑰", "1");
    QCOMPARE(Side(*board, 1 - side).texts(), otherSide);
}

void tst_Assignment::retarget()
{
    Picture *chooser = board->chooser();
    rightClick(eventTarget(*board, "label_l"), QPoint(50, 60));
    QCOMPARE(chooser->pos(), QPoint(50, 60));
    QCOMPARE(board->editedSide(), 0);

    rightClick(eventTarget(*board, "plainTextEdit2"), QPoint(80, 90));
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), QPoint(80, 90));
    QCOMPARE(board->editedSide(), 1);

    QTest::mouseClick(giftLabel(chooser, 113), Qt::LeftButton);
    verifySide(Side(*board, 1), "掌声", "1");
    verifySide(Side(*board, 0), "爱心火箭", "18888");
}

void tst_Assignment::pick_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("price");

    QTest::newRow("yacht to the left") << "label_l" << 0 << 107 << "游艇" << 6999;
    QTest::newRow("latin name to the left") << "plainTextEdit1" << 0 << 117 << "FreeStyle" << 199;
    QTest::newRow("rocket to the right") << "plainTextEdit2" << 1 << 108 << "爱心火箭" << 18888;
    QTest::newRow("last gift to the right") << "label_r" << 1 << 147 << "火药" << 1;
}

void tst_Assignment::pick()
{
    QFETCH(QString, target);
    QFETCH(int, side);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(int, price);

    const char *counts[] = {"label_1", "label_2", "label_4"};
    for (const char *count : counts)
        board->findChild<QLabel *>(count)->setText(QStringLiteral("7"));
    Picture *chooser = board->chooser();
    Zoom *preview = board->preview();
    const QStringList otherSide = Side(*board, 1 - side).texts();

    rightClick(eventTarget(*board, target), QPoint(20, 30));
    QVERIFY(chooser->isVisible());
    QLabelEx *gift = giftLabel(chooser, number);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), QPointF(300, 300),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gift, &move);
    QVERIFY(preview->isVisible());

    // The side is already filled in when the preview is told to close.
    QStringList calls;
    QObject listening;
    connect(chooser, &Picture::wifi, &listening, [&](const QString &path, int p) {
        calls << QStringLiteral("wifi(%1,%2)").arg(path).arg(p);
    });
    connect(chooser, &Picture::zClose, &listening,
            [&] { calls << QStringLiteral("zClose() with ") + Side(*board, side).name->text(); });
    QTest::mouseClick(gift, Qt::LeftButton);
    QCOMPARE(calls,
             QStringList() << QStringLiteral("wifi(%1,%2)").arg(giftPath(name)).arg(price)
                           << "zClose() with " + name);

    verifySide(Side(*board, side), name, QString::number(price));
    QCOMPARE(Side(*board, 1 - side).texts(), otherSide);
    for (const char *count : counts)
        QCOMPARE(board->findChild<QLabel *>(count)->text(), QStringLiteral("7"));
    QCOMPARE(board->editedSide(), side);
    QVERIFY(!chooser->isVisible());
    QVERIFY(!preview->isVisible());

    // The same chooser, with the same pictures, serves the next right click, and the preview
    // comes back with the next move.
    const qint64 firstPicture = giftLabel(chooser, 101)->pixmap(Qt::ReturnByValue).cacheKey();
    rightClick(eventTarget(*board, target), QPoint(20, 30));
    QCOMPARE(board->chooser(), chooser);
    QVERIFY(chooser->isVisible());
    QCOMPARE(giftLabel(chooser, 101)->pixmap(Qt::ReturnByValue).cacheKey(), firstPicture);
    QApplication::sendEvent(gift, &move);
    QVERIFY(preview->isVisible());
}

// A right click on a gift and a left press alone leave everything as it was; the pick comes
// with the left release.
void tst_Assignment::onlyLeftReleasePicks()
{
    Picture *chooser = board->chooser();
    rightClick(eventTarget(*board, "label_l"), QPoint(20, 30));
    const QStringList before = Side(*board, 0).texts();
    QLabelEx *rose = giftLabel(chooser, 101);

    QTest::mouseClick(rose, Qt::RightButton);
    QTest::mousePress(rose, Qt::LeftButton);
    QCOMPARE(Side(*board, 0).texts(), before);
    QVERIFY(chooser->isVisible());

    QTest::mouseRelease(rose, Qt::LeftButton);
    verifySide(Side(*board, 0), "玫瑰", "1");
    QVERIFY(!chooser->isVisible());
}

// The chooser opened by a right click at the given point, held on the 800 x 600 offscreen screen.
void tst_Assignment::previewPlacement_data()
{
    QTest::addColumn<QPoint>("opened");
    QTest::addColumn<int>("pointerY");
    QTest::addColumn<QPoint>("previewAt");

    // 5 pixels right of the chooser's last column, the bubble's arrow on the pointer's row.
    QTest::newRow("chooser at 100, pointer at 500") << QPoint(100, 120) << 500 << QPoint(617, 460);
    QTest::newRow("chooser held at 110") << QPoint(300, 120) << 200 << QPoint(627, 160);
    QTest::newRow("not kept on the screen") << QPoint(-100, 120) << 10 << QPoint(417, -30);
}

void tst_Assignment::previewPlacement()
{
    QFETCH(QPoint, opened);
    QFETCH(int, pointerY);
    QFETCH(QPoint, previewAt);

    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(800, 600))
        QSKIP("rows for the offscreen screen");

    Picture *chooser = board->chooser();
    rightClick(eventTarget(*board, "label_l"), opened);
    moveOver(giftLabel(chooser, 102), QPoint(chooser->x() + 60, pointerY));
    QVERIFY(board->preview()->isVisible());
    QCOMPARE(board->preview()->pos(), previewAt);
}

// On X11 the chooser's geometry can lag behind: right after it is shown at a new place, a late
// report of its earlier place may still come in. The preview goes beside the new place all the
// same, for the chooser is there.
void tst_Assignment::previewBesideChooserDespiteLateReport()
{
    Picture *chooser = board->chooser();
    rightClick(eventTarget(*board, "label_l"), QPoint(20, 30));
    QTest::mouseClick(giftLabel(chooser, 101), Qt::LeftButton);
    QVERIFY(!chooser->isVisible());

    rightClick(eventTarget(*board, "label_r"), QPoint(90, 250));
    QCOMPARE(chooser->pos(), QPoint(90, 250));
    // The window system tells of the earlier place, as a late configure event on X11 does.
    chooser->windowHandle()->setPosition(20, 30);
    QTRY_COMPARE(chooser->pos(), QPoint(20, 30));

    moveOver(giftLabel(chooser, 105), QPoint(300, 280));
    QVERIFY(board->preview()->isVisible());
    QCOMPARE(board->preview()->pos(), QPoint(90 + 512 + 5, 240));
}

// The rule on its own, for screens the test platforms cannot have: beside and above the first
// one, at negative coordinates, and smaller than the bounds.
void tst_Assignment::keptOnScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("opensAt");

    const QRect first(0, 0, 1920, 1080);
    QTest::newRow("first, inside") << first << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("first, beyond both bounds") << first << QPoint(1500, 900) << QPoint(1230, 775);
    QTest::newRow("first, on the bounds") << first << QPoint(1230, 775) << QPoint(1230, 775);
    QTest::newRow("first, off the top left") << first << QPoint(-40, -30) << QPoint(-40, -30);

    const QRect right(1920, 0, 1280, 1024);
    QTest::newRow("right, inside") << right << QPoint(2000, 100) << QPoint(2000, 100);
    QTest::newRow("right, beyond both bounds") << right << QPoint(3100, 1000) << QPoint(2510, 719);
    QTest::newRow("right, bottom only") << right << QPoint(2000, 800) << QPoint(2000, 719);
    // Held by its own edges, not by the first screen's 1230.
    QTest::newRow("right, left of the first's bound")
        << right << QPoint(2400, 300) << QPoint(2400, 300);

    const QRect left(-1280, 56, 1280, 1024);
    QTest::newRow("left, inside") << left << QPoint(-1200, 100) << QPoint(-1200, 100);
    QTest::newRow("left, beyond both bounds") << left << QPoint(-10, 1070) << QPoint(-690, 775);

    const QRect above(0, -1440, 2560, 1440);
    QTest::newRow("above, beyond both bounds") << above << QPoint(2500, -20) << QPoint(1870, -305);

    // Nothing holds the chooser at the screen's top left, as on the first screen.
    const QRect small(0, 0, 640, 480);
    QTest::newRow("narrower than the bounds") << small << QPoint(300, 300) << QPoint(-50, 175);
}

void tst_Assignment::keptOnScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, opensAt);

    QCOMPARE(::keptOnScreen(pointer, screen), opensAt);
}

// Real pointer events over the chooser: enter a gift, move on it, go on to the contact label,
// then leave the chooser without a pick.
void tst_Assignment::previewFollowsPointer()
{
    Picture *chooser = board->chooser();
    Zoom *preview = board->preview();
    rightClick(eventTarget(*board, "label_r"), QPoint(40, 50));
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QWindow *window = chooser->windowHandle();
    QLabel *picture = previewLabel(preview, "label_pic");
    QLabel *name = previewLabel(preview, "label_name");
    QLabel *price = previewLabel(preview, "label_price");
    QCOMPARE(picture->styleSheet(), QString());

    const QRect yacht = giftLabel(chooser, 107)->geometry();
    pointerEnters(chooser, yacht.topLeft() + QPoint(5, 5));
    QCOMPARE(picture->styleSheet(), "border-image:url(" + giftPath("游艇") + ")");
    QCOMPARE(name->text(), QStringLiteral("游艇"));
    QCOMPARE(price->text(), QStringLiteral("6999 陌币"));

    const QPoint over = yacht.center();
    QTest::mouseMove(window, over);
    QVERIFY(preview->isVisible());
    const QPoint previewAt(40 + 512 + 5, 50 + over.y() - 40);
    QCOMPARE(preview->pos(), previewAt);

    // The contact label names the maker but keeps the last gift's picture; moving over it
    // does not move the preview.
    QTest::mouseMove(window, chooser->findChild<QLabelEx *>("labelEx_QQ")->geometry().center());
    QCOMPARE(name->text(), QStringLiteral("联系作者_QQ"));
    QCOMPARE(price->text(), QLatin1String(makerContactNumber));
    QCOMPARE(picture->styleSheet(), "border-image:url(" + giftPath("游艇") + ")");
    QCOMPARE(preview->pos(), previewAt);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
    QVERIFY(chooser->isVisible());
    QVERIFY(preview->isVisible());
    QCOMPARE(name->text(), QStringLiteral("联系作者_QQ"));
    QCOMPARE(board->editedSide(), 1);
    verifySide(Side(*board, 1), "游艇", "6999");
}

QTEST_MAIN(tst_Assignment)
#include "tst_assignment.moc"
