// The ways the chooser goes away without a stray change to the scoreboard: a double click on a
// gift, Escape, the window manager's close, minimising the scoreboard, and the scoreboard's end;
// and the preview's way when the chooser is opened elsewhere while it is open.

#include "boardaction.h"
#include "boardstate.h"
#include "boardtest.h"
#include "catalogue.h"
#include "chooserguard.h"
#include "picture.h"
#include "qlabelex.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// A click as the platform reports it, to the window under the given screen point.
void clickAt(QWindow *window, const QPoint &global)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

// The pointer moves to the given screen point over a window, as the platform reports it; the
// toolkit tells the widgets beneath that it entered them.
void moveTo(QWidget *window, const QPoint &global)
{
    QTest::mouseMove(window->windowHandle(), window->mapFromGlobal(global));
}

// The second click of a double click, as the platform reports it after the first one closed the
// chooser: to the window that now lies under the pointer, right after the first.
void quickClickAt(QWindow *window, const QPoint &global)
{
    // QTest spaces clicks by more than the double-click interval, so that they never make one.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    clickAt(window, global);
}

} // namespace

class tst_Dismiss : public BoardTest
{
    Q_OBJECT

private slots:
    void secondClickAfterPick_data();
    void secondClickAfterPick();
    void doubleClickOnBoardAfterPickCounts();
    void guardWatchesFromPickToNextPress();
    void closedWithoutPick_data();
    void closedWithoutPick();
    void windowState_data();
    void windowState();
    void reopenedWhileOpen_data();
    void reopenedWhileOpen();
    void boardDestroyedWithChooserOpen_data();
    void boardDestroyedWithChooserOpen();

private:
    // Where the chooser must open for the left side so that the given gift lies right over the
    // given widget.
    QPoint opensWithGiftOver(int gift, const QWidget *target) const;
};

QPoint tst_Dismiss::opensWithGiftOver(int gift, const QWidget *target) const
{
    return centreOf(target) - board.giftLabel(gift)->geometry().center();
}

// A pick by the first click of a double click hides the chooser; the second click then reaches
// the scoreboard button beneath. Only the second click of a double click, as the toolkit tells
// one (same button, within the system's interval and distance), is dropped.
void tst_Dismiss::secondClickAfterPick_data()
{
    QTest::addColumn<BoardAction>("target");
    QTest::addColumn<int>("gift"); // one that the chooser can open over the target
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("clicks");

    const QPoint still;
    const BoardAction plusOne = BoardAction::preset(LeftSide, 1);
    const auto gift = &Catalogue::indexOf;
    QTest::newRow("+1, double click") << plusOne << gift("玫瑰") << true << still << 0;
    QTest::newRow("left +, double click")
        << BoardAction::step(LeftSide, Step::Plus) << gift("闪耀灯球") << true << still << 0;
    QTest::newRow("right 999, double click")
        << BoardAction::preset(RightSide, 999) << gift("猪猪喷雾") << true << still << 0;
    QTest::newRow("全部清空, double click")
        << BoardAction::reset(Reset::All) << gift("么么哒") << true << still << 0;
    QTest::newRow("countdown, double click")
        << BoardAction::countdown() << gift("666") << true << still << 0;
    QTest::newRow("+1, second click after the interval")
        << plusOne << gift("玫瑰") << false << still << 1;
    QTest::newRow("+1, quick second click 12 px on")
        << plusOne << gift("玫瑰") << true << QPoint(12, 0) << 1;
}

void tst_Dismiss::secondClickAfterPick()
{
    QFETCH(BoardAction, target);
    QFETCH(int, gift);
    QFETCH(bool, quick);
    QFETCH(QPoint, moved);
    QFETCH(int, clicks);

    // Something for each button to change.
    board.count(LeftSide)->setText("7");
    board.count(RightSide)->setText("3");
    board.hostName(LeftSide)->setText("红队");
    QPushButton *beneath = board.button(target);
    const QPoint over = centreOf(beneath);
    const QPoint opensAt = opensWithGiftOver(gift, beneath);
    board.openChooser(LeftSide, opensAt);
    Picture *chooser = board.chooser();
    QCOMPARE(chooser->pos(), opensAt);
    const QString giftName = board.giftLabel(gift)->toolTip();
    const BoardState before = BoardState::of(board).withoutGift(LeftSide);
    QSignalSpy picks(chooser, &Picture::wifi);
    QSignalSpy clicked(beneath, &QPushButton::clicked);

    clickAt(chooser->windowHandle(), over);
    QCOMPARE(picks.count(), 1);
    QVERIFY(!chooser->isVisible());
    QCOMPARE(board.giftName(LeftSide)->text(), giftName);
    if (quick)
        quickClickAt(board.window()->windowHandle(), over + moved);
    else
        clickAt(board.window()->windowHandle(), over + moved);
    QCOMPARE(clicked.count(), clicks);
    if (clicks == 0)
        QCOMPARE(BoardState::of(board).withoutGift(LeftSide), before);
    QCOMPARE(picks.count(), 1);

    // The next click on the button is the operator's own.
    clickAt(board.window()->windowHandle(), over);
    QCOMPARE(clicked.count(), clicks + 1);
    QVERIFY(!chooser->findChild<ChooserGuard *>()->isWatching());
}

// A double click of the operator's own on a button counts twice, also right after a pick.
void tst_Dismiss::doubleClickOnBoardAfterPickCounts()
{
    QPushButton *plusOne = board.presetButton(LeftSide, 1);
    const int rose = Catalogue::indexOf("玫瑰");
    const QPoint over = centreOf(plusOne);
    const QPoint opensAt = opensWithGiftOver(rose, plusOne);
    board.openChooser(LeftSide, opensAt);
    QCOMPARE(board.chooser()->pos(), opensAt);
    clickAt(board.chooser()->windowHandle(), over);
    QVERIFY(!board.chooser()->isVisible());

    QSignalSpy clicked(plusOne, &QPushButton::clicked);
    QWindow *window = board.window()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(over));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(board.countText(LeftSide), QStringLiteral("2"));
}

// The guard looks at the application's input only between a pick and the next press.
void tst_Dismiss::guardWatchesFromPickToNextPress()
{
    const auto *guard = board.chooser()->findChild<ChooserGuard *>();
    QVERIFY(guard);
    QVERIFY(!guard->isWatching());

    const int microphone = Catalogue::indexOf("金话筒");
    board.openChooser(LeftSide, QPoint(40, 50));
    board.hoverGift(microphone, QPoint(200, 80));
    QVERIFY(!guard->isWatching());
    board.pickGift(microphone);
    QVERIFY(guard->isWatching());

    QTest::mousePress(board.presetButton(LeftSide, 1), Qt::LeftButton);
    QVERIFY(!guard->isWatching());
    QTest::mouseRelease(board.presetButton(LeftSide, 1), Qt::LeftButton);
    QCOMPARE(board.countText(LeftSide), QStringLiteral("1"));
    QVERIFY(!guard->isWatching());
}

void tst_Dismiss::closedWithoutPick_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hovered");

    QTest::newRow("Escape, with the preview") << "Escape" << true;
    QTest::newRow("Escape, before any hover") << "Escape" << false;
    QTest::newRow("window manager, with the preview") << "window manager" << true;
    QTest::newRow("window manager, before any hover") << "window manager" << false;
}

// Escape, or the window manager's close (Alt+F4, a close button), closes the chooser and the
// preview and changes nothing; the next right click opens the chooser again as usual.
void tst_Dismiss::closedWithoutPick()
{
    QFETCH(QString, how);
    QFETCH(bool, hovered);

    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    const BoardState before = BoardState::of(board);
    const BoardState left = before.side(LeftSide);
    const BoardState right = before.side(RightSide);
    board.openChooser(LeftSide, QPoint(40, 50));
    if (hovered) {
        board.hoverGift(Catalogue::indexOf("金话筒"), QPoint(200, 80));
        QVERIFY(preview->isVisible());
    }
    // The window manager activates the chooser when it opens.
    chooser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chooser));

    QSignalSpy picks(chooser, &Picture::wifi);
    if (how == "Escape") {
        QTest::keyClick(chooser, Qt::Key_Escape);
    } else {
        // What the platform sends when the window manager asks the window to close.
        QCloseEvent close;
        QApplication::sendEvent(chooser->windowHandle(), &close);
    }
    QVERIFY(!chooser->isVisible());
    QVERIFY(!preview->isVisible());
    QCOMPARE(picks.count(), 0);
    QCOMPARE(BoardState::of(board).side(LeftSide), left);
    QCOMPARE(BoardState::of(board).side(RightSide), right);
    QCOMPARE(BoardState::of(board), before);
    QCOMPARE(board.window()->editedSide(), 0);

    board.openChooser(RightSide, QPoint(60, 70));
    QVERIFY(chooser->isVisible());
    const int rose = Catalogue::indexOf("玫瑰");
    board.pickGift(rose);
    QCOMPARE(BoardState::of(board).giftOf(RightSide),
             BoardState::gift(RightSide, Catalogue::gift(rose).path, Catalogue::gift(rose).price));
    QCOMPARE(BoardState::of(board).side(LeftSide), left);
}

void tst_Dismiss::windowState_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("closes");

    QTest::newRow("minimised") << Qt::WindowMinimized << true;
    QTest::newRow("maximised") << Qt::WindowMaximized << false;
    QTest::newRow("full screen") << Qt::WindowFullScreen << false;
}

// Minimising the scoreboard closes the chooser and the preview, which would float on alone;
// other changes of the window's state leave them open.
void tst_Dismiss::windowState()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, closes);

    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    board.openChooser(LeftSide, QPoint(40, 50));
    board.hoverGift(Catalogue::indexOf("金话筒"), QPoint(200, 80));
    QVERIFY(preview->isVisible());
    const BoardState before = BoardState::of(board);
    QSignalSpy picks(chooser, &Picture::wifi);

    board.window()->setWindowState(state);
    QCoreApplication::processEvents();
    QVERIFY(board.window()->windowState().testFlag(state));
    QCOMPARE(chooser->isVisible(), !closes);
    QCOMPARE(preview->isVisible(), !closes);
    QCOMPARE(picks.count(), 0);
    QCOMPARE(BoardState::of(board), before);
}

void tst_Dismiss::reopenedWhileOpen_data()
{
    QTest::addColumn<int>("side"); // the side opened second; the other one first
    QTest::addColumn<OpenFrom>("from");
    QTest::addColumn<bool>("restored");

    for (const bool restored : {false, true}) {
        for (const int side : {int(LeftSide), int(RightSide)}) {
            for (const OpenFrom from : {OpenFrom::GiftName, OpenFrom::Notes}) {
                const QString name =
                    QStringLiteral("%1, %2%3")
                        .arg(side == LeftSide ? "to the left" : "to the right")
                        .arg(from == OpenFrom::GiftName ? "gift name" : "notes over the picture")
                        .arg(restored ? ", after minimise and restore" : "");
                QTest::newRow(qPrintable(name)) << side << from << restored;
            }
        }
    }
}

// A right click on the other side while the chooser is open moves the chooser there. The preview
// beside the old place goes: it would lie over the gifts at the new one. Then the chooser and the
// preview behave as after a first opening: the chooser has the keys, the pointer over a gift
// shows the preview beside the new place, and a click picks the gift for the new side.
void tst_Dismiss::reopenedWhileOpen()
{
    QFETCH(int, side);
    QFETCH(OpenFrom, from);
    QFETCH(bool, restored);

    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    // Each right click where the pointer is, on the scoreboard.
    const auto openAt = [this](int onSide, const QPoint &global, OpenFrom how) {
        moveTo(board.window(), global);
        board.openChooser(onSide, global, how);
    };
    if (restored) {
        openAt(side, QPoint(60, 70), OpenFrom::GiftName);
        moveTo(chooser, QPoint(260, 100));
        QVERIFY(preview->isVisible());
        board.window()->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(!chooser->isVisible());
        QVERIFY(!preview->isVisible());
        // Under Wine the window manager minimises the window later, and a restore that comes
        // first is undone by it. It handles its requests in order: once a window shown after the
        // minimise is up, the minimise is done.
        QWidget shownAfter;
        shownAfter.setGeometry(900, 500, 20, 20);
        shownAfter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shownAfter));
        shownAfter.close();
        board.window()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(board.window()));
    }
    const BoardState otherSide = BoardState::of(board).side(1 - side);

    // Opened first at the left of the screen for the other side, with the pointer over a gift of
    // the top row. The second place lies 100 pixels further right and 50 up, so the preview of
    // the first place lies over gifts there.
    const QPoint first(10, 250);
    const QPoint second(110, 200);
    openAt(1 - side, first, OpenFrom::GiftName);
    QCOMPARE(chooser->pos(), first);
    moveTo(chooser, first + QPoint(480, 30));
    QVERIFY(preview->isVisible());
    const QRect stale = preview->geometry();
    QVERIFY(QRect(second, chooser->size()).intersects(stale));

    // The right click makes the scoreboard the active window.
    board.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(board.window()));
    openAt(side, second, from);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), second);
    QCOMPARE(board.window()->editedSide(), side);
    QVERIFY(!preview->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(chooser));

    // The gift that lies where the middle of the old preview was.
    const QPoint where = stale.center();
    const auto *under = qobject_cast<QLabelEx *>(chooser->childAt(chooser->mapFromGlobal(where)));
    QVERIFY(under);
    const int gift = Catalogue::indexOf(under->toolTip());
    QVERIFY(gift >= 0);
    moveTo(chooser, where);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->pos(), QPoint(second.x() + chooser->width() + 5, where.y() - 40));
    QCOMPARE(board.previewName()->text(), under->toolTip());

    clickAt(chooser->windowHandle(), where);
    QVERIFY(!chooser->isVisible());
    QVERIFY(!preview->isVisible());
    const GiftRecord &picked = Catalogue::gift(gift);
    QCOMPARE(BoardState::of(board).giftOf(side), BoardState::gift(side, picked.path, picked.price));
    QCOMPARE(BoardState::of(board).side(1 - side), otherSide);
}

void tst_Dismiss::boardDestroyedWithChooserOpen_data()
{
    QTest::addColumn<bool>("picked");

    QTest::newRow("chooser and preview open") << false;
    QTest::newRow("chooser and preview open after a pick") << true;
}

// The scoreboard takes the chooser, the preview and their helpers with it: nothing is left to
// watch the application's input or to receive the chooser's signals. (Under the sanitizers, a
// use of anything freed fails the test.)
void tst_Dismiss::boardDestroyedWithChooserOpen()
{
    QFETCH(bool, picked);

    if (picked) {
        board.openChooser(LeftSide, QPoint(40, 50));
        board.pickGift(Catalogue::indexOf("告白气球"));
        QVERIFY(board.chooser()->findChild<ChooserGuard *>()->isWatching());
    }
    board.openChooser(RightSide, QPoint(60, 70));
    board.hoverGift(Catalogue::indexOf("眼镜"), QPoint(300, 90));
    QVERIFY(board.chooser()->isVisible());
    QVERIFY(board.preview()->isVisible());
    QPointer<Picture> chooser = board.chooser();
    QPointer<Zoom> preview = board.preview();

    deleteBoard();
    QVERIFY(chooser.isNull());
    QVERIFY(preview.isNull());
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::mouseDClick(&other, Qt::LeftButton);
    QTest::mouseClick(&other, Qt::LeftButton);
    QCoreApplication::processEvents();
}

QTEST_MAIN(tst_Dismiss)
#include "tst_dismiss.moc"
