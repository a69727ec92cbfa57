#include "boardtest.h"

#include "picture.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QTest>

BoardTest::BoardTest(Presentation presentation, Lifetime lifetime, const QPoint &topLeft)
    : presentation(presentation)
    , lifetime(lifetime)
    , topLeft(topLeft)
{
}

// QTEST_MAIN makes the test object after the application: the board goes while there is one.
BoardTest::~BoardTest()
{
    deleteBoard();
}

void BoardTest::deleteBoard()
{
    board.attach(nullptr);
    window.reset();
}

void BoardTest::renewBoard()
{
    deleteBoard();
    init();
}

void BoardTest::init()
{
    if (!window) {
        window = std::make_unique<Widget>();
        missing = board.attach(window.get());
    }
    QVERIFY2(
        missing.isEmpty(),
        qPrintable(QStringLiteral("the scoreboard has no ") + missing.join(QStringLiteral(", "))));
    QVERIFY2(board.present(presentation, topLeft),
             "the window system did not put the scoreboard up");
}

void BoardTest::cleanup()
{
    if (lifetime == Lifetime::PerFunction) {
        deleteBoard();
    } else if (window) {
        if (window->chooser()->isVisible())
            window->chooser()->close();
        window->preview()->close();
        window->hide();
    }
    // Windows that a test closed with deleteLater(), such as a context menu, go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What is left is hidden, not closed: closing a scoreboard ends the program, with status 0.
    QStringList left;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() != Qt::ToolTip) {
            left << QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
                    widget->objectName();
            widget->hide();
        }
    }
    QVERIFY2(left.isEmpty(),
             qPrintable(QStringLiteral("left open: ") + left.join(QStringLiteral(", "))));
}
