#include "logicalsizekeeper.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

LogicalSizeKeeper::LogicalSizeKeeper(QWidget *window)
    : QObject(window)
    , window(window)
{
    // Any screen, present or added later, as the window may be on it or move there.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &LogicalSizeKeeper::follow);
}

void LogicalSizeKeeper::follow(QScreen *screen)
{
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &LogicalSizeKeeper::keep);
}

void LogicalSizeKeeper::keep()
{
    QWindow *handle = window->windowHandle();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !handle ||
        !window->isVisible() || handle->size() == window->size())
        return;
    handle->resize(window->size());
    // The backing store follows size changes in logical pixels only.
    if (QBackingStore *store = window->backingStore())
        store->resize(window->size());
    window->update();
}
