#include "chooserguard.h"

#include "picture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

ChooserGuard::ChooserGuard(QWidget *board, Picture *chooser)
    : QObject(chooser)
    , board(board)
{
    connect(chooser, &Picture::wifi, this, [this] { watch(true); });
}

ChooserGuard::~ChooserGuard()
{
    watch(false);
}

void ChooserGuard::watch(bool on)
{
    if (on == watching)
        return;
    watching = on;
    swallowRelease = false;
    // The second click goes to whichever widget lies under the pointer, so the whole application
    // is watched rather than each of the scoreboard's widgets.
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else if (QCoreApplication *application = QCoreApplication::instance())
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
        watch(false);
        break;
    case QEvent::MouseButtonDblClick:
        // Qt tells a double click by the system's interval and distance, across windows: this is
        // the second click of the one that picked a gift.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && onBoard(watched)) {
            swallowRelease = true;
            return true;
        }
        watch(false);
        break;
    case QEvent::MouseButtonRelease:
        if (swallowRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            onBoard(watched)) {
            watch(false);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
