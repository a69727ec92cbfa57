// The scoreboard, its chooser and the preview together: opening the chooser for a side, picking
// a gift for that side, and the preview that follows the pointer over the chooser.

#include "boardstate.h"
#include "boardtest.h"
#include "boardtexts.h"
#include "buildconfig.h"
#include "catalogue.h"
#include "chooserplacement.h"
#include "picture.h"
#include "qlabelex.h"
#include "sidegift.h"
#include "testinput.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// What a side shows of the gift of the catalogue's entry.
BoardState giftShown(int side, int index)
{
    const GiftRecord &gift = Catalogue::gift(index);
    return BoardState::gift(side, gift.path, gift.price);
}

// What a side shows of its starting gift.
BoardState startingGiftShown(int side)
{
    return BoardState::gift(side, startingGifts[side].path, startingGifts[side].price);
}

const int rose = Catalogue::indexOf(QStringLiteral("玫瑰"));

} // namespace

class tst_Assignment : public BoardTest
{
    Q_OBJECT

public:
    tst_Assignment()
        : BoardTest(Presentation::Hidden)
    {
    }

private slots:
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
};

void tst_Assignment::startingGifts()
{
    QCOMPARE(BoardState::of(board).giftOf(LeftSide), startingGiftShown(LeftSide));
    QCOMPARE(BoardState::of(board).giftOf(RightSide), startingGiftShown(RightSide));
    QCOMPARE(board.window()->editedSide(), 1);
    QCOMPARE(board.countText(LeftSide), QString());
    QCOMPARE(board.countText(RightSide), QString());
    QCOMPARE(board.differenceText(), QString());

    QVERIFY(board.chooser());
    QVERIFY(board.chooser()->isWindow());
    QVERIFY(!board.chooser()->isVisible());
    QVERIFY(board.preview());
    QVERIFY(board.preview()->isWindow());
    QVERIFY(!board.preview()->isVisible());
    QCOMPARE(board.previewName()->text(), QStringLiteral("小星星"));
}

// The chooser opens at the pointer, kept 690 x 305 away from the screen's right and bottom edges
// (more than its own size) and not bounded on the top left. Rows need their own screen size;
// the offscreen screen is 800 x 600, and CTest runs this again on a 1920 x 1080 one.
void tst_Assignment::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("side");
    QTest::addColumn<OpenFrom>("from");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("opensAt");

    const int left = LeftSide;
    const int right = RightSide;
    const OpenFrom name = OpenFrom::GiftName;
    const OpenFrom notes = OpenFrom::Notes;
    const QSize fullHd(1920, 1080);
    QTest::newRow("full hd, beyond both bounds")
        << fullHd << left << name << QPoint(1500, 900) << QPoint(1230, 775);
    QTest::newRow("full hd, inside")
        << fullHd << right << name << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("full hd, on the bounds")
        << fullHd << left << notes << QPoint(1230, 775) << QPoint(1230, 775);
    QTest::newRow("full hd, one past the bounds")
        << fullHd << right << notes << QPoint(1231, 776) << QPoint(1230, 775);
    QTest::newRow("full hd, right only")
        << fullHd << right << name << QPoint(1919, 300) << QPoint(1230, 300);
    QTest::newRow("full hd, off the top left")
        << fullHd << left << name << QPoint(-40, -30) << QPoint(-40, -30);

    const QSize small(800, 600);
    QTest::newRow("800x600, beyond both bounds")
        << small << left << name << QPoint(1500, 900) << QPoint(110, 295);
    QTest::newRow("800x600, inside")
        << small << right << name << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("800x600, right only")
        << small << left << notes << QPoint(300, 200) << QPoint(110, 200);
    QTest::newRow("800x600, bottom only")
        << small << right << notes << QPoint(50, 500) << QPoint(50, 295);
}

void tst_Assignment::placement()
{
    QFETCH(QSize, screen);
    QFETCH(int, side);
    QFETCH(OpenFrom, from);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, opensAt);

    if (QGuiApplication::primaryScreen()->geometry().size() != screen)
        QSKIP("row for another screen size");

    Picture *chooser = board.chooser();
    QWidget *clicked = board.opener(side, from);
    TestInput::sendMouse(clicked, QEvent::MouseButtonPress, Qt::RightButton, pointer);
    QVERIFY2(!chooser->isVisible(), "opened on the press");
    TestInput::sendMouse(clicked, QEvent::MouseButtonRelease, Qt::RightButton, pointer);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), opensAt);
    QCOMPARE(board.window()->editedSide(), side);

    // The next pick goes to that side, and only there.
    const BoardState otherSide = BoardState::of(board).side(1 - side);
    board.pickGift(rose);
    QCOMPARE(BoardState::of(board).giftOf(side), giftShown(side, rose));
    QCOMPARE(BoardState::of(board).side(1 - side), otherSide);
}

void tst_Assignment::retarget()
{
    Picture *chooser = board.chooser();
    board.openChooser(LeftSide, QPoint(50, 60));
    QCOMPARE(chooser->pos(), QPoint(50, 60));
    QCOMPARE(board.window()->editedSide(), 0);

    board.openChooser(RightSide, QPoint(80, 90), OpenFrom::Notes);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), QPoint(80, 90));
    QCOMPARE(board.window()->editedSide(), 1);

    const int applause = Catalogue::indexOf("掌声");
    board.pickGift(applause);
    QCOMPARE(BoardState::of(board).giftOf(RightSide), giftShown(RightSide, applause));
    QCOMPARE(BoardState::of(board).giftOf(LeftSide), startingGiftShown(LeftSide));
}

void tst_Assignment::pick_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<OpenFrom>("from");
    QTest::addColumn<QString>("name");

    QTest::newRow("yacht to the left") << int(LeftSide) << OpenFrom::GiftName << "游艇";
    QTest::newRow("latin name to the left") << int(LeftSide) << OpenFrom::Notes << "FreeStyle";
    QTest::newRow("rocket to the right") << int(RightSide) << OpenFrom::Notes << "爱心火箭";
    QTest::newRow("last gift to the right") << int(RightSide) << OpenFrom::GiftName << "火药";
}

void tst_Assignment::pick()
{
    QFETCH(int, side);
    QFETCH(OpenFrom, from);
    QFETCH(QString, name);
    const int index = Catalogue::indexOf(name);
    QVERIFY(index >= 0);
    const GiftRecord &gift = Catalogue::gift(index);

    for (QLabel *count : {board.count(LeftSide), board.count(RightSide), board.difference()})
        count->setText(QStringLiteral("7"));
    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    const BoardState otherSide = BoardState::of(board).side(1 - side);

    board.openChooser(side, QPoint(20, 30), from);
    QVERIFY(chooser->isVisible());
    board.hoverGift(index, QPoint(300, 300));
    QVERIFY(preview->isVisible());

    // The side is already filled in when the preview is told to close.
    QStringList calls;
    QObject listening;
    connect(chooser, &Picture::wifi, &listening, [&](const QString &path, int p) {
        calls << QStringLiteral("wifi(%1,%2)").arg(path).arg(p);
    });
    connect(chooser, &Picture::zClose, &listening,
            [&] { calls << QStringLiteral("zClose() with ") + board.giftName(side)->text(); });
    board.pickGift(index);
    QCOMPARE(calls,
             QStringList() << QStringLiteral("wifi(%1,%2)").arg(gift.path).arg(gift.price)
                           << "zClose() with " + name);

    QCOMPARE(BoardState::of(board).giftOf(side), giftShown(side, index));
    QCOMPARE(BoardState::of(board).side(1 - side), otherSide);
    for (QLabel *count : {board.count(LeftSide), board.count(RightSide), board.difference()})
        QCOMPARE(count->text(), QStringLiteral("7"));
    QCOMPARE(board.window()->editedSide(), side);
    QVERIFY(!chooser->isVisible());
    QVERIFY(!preview->isVisible());

    // The same chooser, with the same pictures, serves the next right click, and the preview
    // comes back with the next move.
    const qint64 firstPicture = board.giftLabel(0)->pixmap(Qt::ReturnByValue).cacheKey();
    board.openChooser(side, QPoint(20, 30), from);
    QCOMPARE(board.window()->chooser(), chooser);
    QVERIFY(chooser->isVisible());
    QCOMPARE(board.giftLabel(0)->pixmap(Qt::ReturnByValue).cacheKey(), firstPicture);
    board.hoverGift(index, QPoint(300, 300));
    QVERIFY(preview->isVisible());
}

// A right click on a gift and a left press alone leave everything as it was; the pick comes
// with the left release.
void tst_Assignment::onlyLeftReleasePicks()
{
    Picture *chooser = board.chooser();
    board.openChooser(LeftSide, QPoint(20, 30));
    const BoardState before = BoardState::of(board).side(LeftSide);
    QLabelEx *label = board.giftLabel(rose);

    QTest::mouseClick(label, Qt::RightButton);
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(BoardState::of(board).side(LeftSide), before);
    QVERIFY(chooser->isVisible());

    QTest::mouseRelease(label, Qt::LeftButton);
    QCOMPARE(BoardState::of(board).giftOf(LeftSide), giftShown(LeftSide, rose));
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

    board.openChooser(LeftSide, opened);
    board.hoverGift(Catalogue::indexOf("棒棒糖"), QPoint(board.chooser()->x() + 60, pointerY));
    QVERIFY(board.preview()->isVisible());
    QCOMPARE(board.preview()->pos(), previewAt);
}

// On X11 the chooser's geometry can lag behind: right after it is shown at a new place, a late
// report of its earlier place may still come in. The preview goes beside the new place all the
// same, for the chooser is there.
void tst_Assignment::previewBesideChooserDespiteLateReport()
{
    Picture *chooser = board.chooser();
    board.openChooser(LeftSide, QPoint(20, 30));
    board.pickGift(rose);
    QVERIFY(!chooser->isVisible());

    board.openChooser(RightSide, QPoint(90, 250));
    QCOMPARE(chooser->pos(), QPoint(90, 250));
    // The window system tells of the earlier place, as a late configure event on X11 does.
    chooser->windowHandle()->setPosition(20, 30);
    QTRY_COMPARE(chooser->pos(), QPoint(20, 30));

    board.hoverGift(Catalogue::indexOf("告白气球"), QPoint(300, 280));
    QVERIFY(board.preview()->isVisible());
    QCOMPARE(board.preview()->pos(), QPoint(90 + 512 + 5, 240));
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
    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    board.openChooser(RightSide, QPoint(40, 50));
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QWindow *window = chooser->windowHandle();
    QLabel *picture = board.previewPicture();
    QLabel *name = board.previewName();
    QLabel *price = board.previewPrice();
    QCOMPARE(picture->styleSheet(), QString());

    const int yacht = Catalogue::indexOf("游艇");
    const QString yachtSheet = "border-image:url(" + Catalogue::gift(yacht).path + ")";
    const QRect yachtLabel = board.giftLabel(yacht)->geometry();
    TestInput::pointerEnters(chooser, yachtLabel.topLeft() + QPoint(5, 5));
    QCOMPARE(picture->styleSheet(), yachtSheet);
    QCOMPARE(name->text(), QStringLiteral("游艇"));
    QCOMPARE(price->text(), QStringLiteral("6999 陌币"));

    const QPoint over = yachtLabel.center();
    QTest::mouseMove(window, over);
    QVERIFY(preview->isVisible());
    const QPoint previewAt(40 + 512 + 5, 50 + over.y() - 40);
    QCOMPARE(preview->pos(), previewAt);

    // The contact label names the maker but keeps the last gift's picture; moving over it
    // does not move the preview.
    QTest::mouseMove(window, board.contactLabel()->geometry().center());
    QCOMPARE(name->text(), BoardTexts::contactCaption);
    QCOMPARE(price->text(), QLatin1String(makerContactNumber));
    QCOMPARE(picture->styleSheet(), yachtSheet);
    QCOMPARE(preview->pos(), previewAt);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
    QVERIFY(chooser->isVisible());
    QVERIFY(preview->isVisible());
    QCOMPARE(name->text(), BoardTexts::contactCaption);
    QCOMPARE(board.window()->editedSide(), 1);
    QCOMPARE(BoardState::of(board).giftOf(RightSide), startingGiftShown(RightSide));
}

QTEST_MAIN(tst_Assignment)
#include "tst_assignment.moc"
