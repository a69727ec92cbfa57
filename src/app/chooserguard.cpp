#include "chooserguard.h"

#include "picture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

ChooserGuard::ChooserGuard(QWidget *board, Picture *chooser, QWidget *preview)
    : QObject(board)
    , board(board)
    , chooser(chooser)
    , preview(preview)
{
    connect(chooser, &Picture::wifi, this, [this] { picked = true; });
    // The second click goes to whichever widget lies under the pointer, so the whole application
    // is watched rather than each of the scoreboard's widgets.
    QCoreApplication::instance()->installEventFilter(this);
}

ChooserGuard::~ChooserGuard()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ChooserGuard::onBoard(const QObject *watched) const
{
    return static_cast<const QWidget *>(watched)->window() == board;
}

bool ChooserGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Widgets only: the toolkit's own windows see each press before it is told apart as the
    // second of a double click.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The toolkit hands a widget the press that makes a double click as the double click
        // itself, so a press seen here starts a click of its own.
        picked = false;
        swallowRelease = false;
        break;
    case QEvent::MouseButtonDblClick:
        // Qt tells a double click by the system's interval and distance, across windows: this is
        // the second click of the one that picked a gift.
        if (picked && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            onBoard(watched)) {
            picked = false;
            swallowRelease = true;
            return true;
        }
        picked = false;
        break;
    case QEvent::MouseButtonRelease:
        if (swallowRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            onBoard(watched)) {
            swallowRelease = false;
            return true;
        }
        break;
    case QEvent::WindowStateChange:
        if (watched == board && board->isMinimized()) {
            chooser->close();
            preview->close();
        }
        break;
    default:
        break;
    }
    return false;
}
