// The ways the chooser goes away without a stray change to the scoreboard: a double click on a
// gift, Escape, the window manager's close, minimising the scoreboard, and the scoreboard's end.

#include "chooserguard.h"
#include "choosertest.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace choosertest;

namespace {

// Everything the operator sees on the scoreboard but the left gift, which a pick changes.
QStringList boardState(const Widget &board)
{
    QStringList state;
    const QStringList leftGift {"label_l", "lineEdit001"};
    for (const QWidget *w : board.findChildren<QWidget *>()) {
        if (leftGift.contains(w->objectName()))
            continue;
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        else if (auto *field = qobject_cast<const QLineEdit *>(w))
            text = field->text();
        else if (auto *button = qobject_cast<const QPushButton *>(w))
            text = button->text();
        else if (auto *notes = qobject_cast<const QPlainTextEdit *>(w))
            text = notes->toPlainText();
        else
            continue;
        state << w->objectName() + '=' + text;
    }
    state << QStringLiteral("countdown running=%1").arg(board.countdownTimer()->isActive());
    return state;
}

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// A click as the platform reports it, to the window under the given screen point.
void clickAt(QWindow *window, const QPoint &global)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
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

class tst_Dismiss : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondClickAfterPick_data();
    void secondClickAfterPick();
    void doubleClickOnBoardAfterPickCounts();
    void guardWatchesFromPickToNextPress();
    void closedWithoutPick_data();
    void closedWithoutPick();
    void windowState_data();
    void windowState();
    void boardDestroyedWithChooserOpen_data();
    void boardDestroyedWithChooserOpen();

private:
    QPushButton *button(const char *name) const
    {
        return board->findChild<QPushButton *>(QLatin1String(name));
    }
    // Opens the chooser for the left side where the given gift lies right over the given widget,
    // and returns that screen point.
    QPoint openWithGiftOver(int gift, const QWidget *target);

    // Never closed: closing the scoreboard ends the process.
    std::unique_ptr<Widget> board;
};

void tst_Dismiss::init()
{
    board = std::make_unique<Widget>();
    board->move(0, 0);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void tst_Dismiss::cleanup()
{
    board.reset();
}

QPoint tst_Dismiss::openWithGiftOver(int gift, const QWidget *target)
{
    const QPoint over = centreOf(target);
    const QPoint opensAt = over - giftLabel(board->chooser(), gift)->geometry().center();
    rightClick(eventTarget(*board, "label_l"), opensAt);
    if (board->chooser()->pos() != opensAt)
        qFatal("the chooser was held away from the point asked for");
    return over;
}

// A pick by the first click of a double click hides the chooser; the second click then reaches
// the scoreboard button beneath. Only the second click of a double click, as the toolkit tells
// one (same button, within the system's interval and distance), is dropped.
void tst_Dismiss::secondClickAfterPick_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("gift"); // one that the chooser can open over the target
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("clicks");

    const QPoint still;
    QTest::newRow("+1, double click") << QByteArray("pushButton11") << 101 << true << still << 0;
    QTest::newRow("left +, double click")
        << QByteArray("pushButton_lA") << 112 << true << still << 0;
    QTest::newRow("right 999, double click")
        << QByteArray("pushButton29") << 116 << true << still << 0;
    QTest::newRow("全部清空, double click")
        << QByteArray("pushButton19_2") << 115 << true << still << 0;
    QTest::newRow("countdown, double click")
        << QByteArray("pushButton16_2") << 114 << true << still << 0;
    QTest::newRow("+1, second click after the interval")
        << QByteArray("pushButton11") << 101 << false << still << 1;
    QTest::newRow("+1, quick second click 12 px on")
        << QByteArray("pushButton11") << 101 << true << QPoint(12, 0) << 1;
}

void tst_Dismiss::secondClickAfterPick()
{
    QFETCH(QByteArray, target);
    QFETCH(int, gift);
    QFETCH(bool, quick);
    QFETCH(QPoint, moved);
    QFETCH(int, clicks);

    // Something for each button to change.
    board->findChild<QLabel *>("label_1")->setText("7");
    board->findChild<QLabel *>("label_2")->setText("3");
    board->findChild<QLineEdit *>("lineEdit1")->setText("红队");
    QPushButton *beneath = button(target);
    const QPoint over = openWithGiftOver(gift, beneath);
    Picture *chooser = board->chooser();
    const QString giftName = giftLabel(chooser, gift)->toolTip();
    const QStringList before = boardState(*board);
    QSignalSpy picks(chooser, &Picture::wifi);
    QSignalSpy clicked(beneath, &QPushButton::clicked);

    clickAt(chooser->windowHandle(), over);
    QCOMPARE(picks.count(), 1);
    QVERIFY(!chooser->isVisible());
    QCOMPARE(Side(*board, 0).name->text(), giftName);
    if (quick)
        quickClickAt(board->windowHandle(), over + moved);
    else
        clickAt(board->windowHandle(), over + moved);
    QCOMPARE(clicked.count(), clicks);
    if (clicks == 0)
        QCOMPARE(boardState(*board), before);
    QCOMPARE(picks.count(), 1);

    // The next click on the button is the operator's own.
    clickAt(board->windowHandle(), over);
    QCOMPARE(clicked.count(), clicks + 1);
    QVERIFY(!chooser->findChild<ChooserGuard *>()->isWatching());
}

// A double click of the operator's own on a button counts twice, also right after a pick.
void tst_Dismiss::doubleClickOnBoardAfterPickCounts()
{
    const QPoint over = openWithGiftOver(101, button("pushButton11"));
    clickAt(board->chooser()->windowHandle(), over);
    QVERIFY(!board->chooser()->isVisible());

    QSignalSpy clicked(button("pushButton11"), &QPushButton::clicked);
    QTest::mouseDClick(board->windowHandle(), Qt::LeftButton, {},
                       board->windowHandle()->mapFromGlobal(over));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(board->findChild<QLabel *>("label_1")->text(), QStringLiteral("2"));
}

// The guard looks at the application's input only between a pick and the next press.
void tst_Dismiss::guardWatchesFromPickToNextPress()
{
    Picture *chooser = board->chooser();
    const auto *guard = chooser->findChild<ChooserGuard *>();
    QVERIFY(guard);
    QVERIFY(!guard->isWatching());

    rightClick(eventTarget(*board, "label_l"), QPoint(40, 50));
    moveOver(giftLabel(chooser, 103), QPoint(200, 80));
    QVERIFY(!guard->isWatching());
    QTest::mouseClick(giftLabel(chooser, 103), Qt::LeftButton);
    QVERIFY(guard->isWatching());

    QTest::mousePress(button("pushButton11"), Qt::LeftButton);
    QVERIFY(!guard->isWatching());
    QTest::mouseRelease(button("pushButton11"), Qt::LeftButton);
    QCOMPARE(board->findChild<QLabel *>("label_1")->text(), QStringLiteral("1"));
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

    Picture *chooser = board->chooser();
    Zoom *preview = board->preview();
    const QStringList left = Side(*board, 0).texts();
    const QStringList right = Side(*board, 1).texts();
    const QStringList before = boardState(*board);
    rightClick(eventTarget(*board, "label_l"), QPoint(40, 50));
    if (hovered) {
        moveOver(giftLabel(chooser, 103), QPoint(200, 80));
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
    QCOMPARE(Side(*board, 0).texts(), left);
    QCOMPARE(Side(*board, 1).texts(), right);
    QCOMPARE(boardState(*board), before);
    QCOMPARE(board->editedSide(), 0);

    rightClick(eventTarget(*board, "label_r"), QPoint(60, 70));
    QVERIFY(chooser->isVisible());
    QTest::mouseClick(giftLabel(chooser, 101), Qt::LeftButton);
    verifySide(Side(*board, 1), "玫瑰", "1");
    QCOMPARE(Side(*board, 0).texts(), left);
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

    Picture *chooser = board->chooser();
    Zoom *preview = board->preview();
    rightClick(eventTarget(*board, "label_l"), QPoint(40, 50));
    moveOver(giftLabel(chooser, 103), QPoint(200, 80));
    QVERIFY(preview->isVisible());
    const QStringList before = boardState(*board);
    QSignalSpy picks(chooser, &Picture::wifi);

    board->setWindowState(state);
    QCoreApplication::processEvents();
    QVERIFY(board->windowState().testFlag(state));
    QCOMPARE(chooser->isVisible(), !closes);
    QCOMPARE(preview->isVisible(), !closes);
    QCOMPARE(picks.count(), 0);
    QCOMPARE(boardState(*board), before);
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
        rightClick(eventTarget(*board, "label_l"), QPoint(40, 50));
        QTest::mouseClick(giftLabel(board->chooser(), 105), Qt::LeftButton);
        QVERIFY(board->chooser()->findChild<ChooserGuard *>()->isWatching());
    }
    rightClick(eventTarget(*board, "label_r"), QPoint(60, 70));
    moveOver(giftLabel(board->chooser(), 110), QPoint(300, 90));
    QVERIFY(board->chooser()->isVisible());
    QVERIFY(board->preview()->isVisible());
    QPointer<Picture> chooser = board->chooser();
    QPointer<Zoom> preview = board->preview();

    board.reset();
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
