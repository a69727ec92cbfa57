/*
 * Show events, screen changes and logical DPI signals all lead to one comparison with the last
 * known ratio, so a trigger that leaves it unchanged emits nothing.
 */
#include "scalewatcher.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

ScaleWatcher::ScaleWatcher(QWidget *window)
    : QObject(window)
    , window(window)
    , ratio(window->devicePixelRatioF())
{
    window->installEventFilter(this);
    // Any screen, present or added later, as the window may be on it or move there.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &ScaleWatcher::follow);
}

void ScaleWatcher::follow(QScreen *screen)
{
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScaleWatcher::check);
}

bool ScaleWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
        check();
    // The base filter returns false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void ScaleWatcher::check()
{
    const qreal now = window->devicePixelRatioF();
    if (qFuzzyCompare(now, ratio))
        return;
    // Stored before emitting, so a check set off by a receiver does not report the same change
    // again.
    ratio = now;
    emit ratioChanged(ratio);
}
