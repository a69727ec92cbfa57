#ifndef SCREENSCALE_H
#define SCREENSCALE_H

#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// A shown window keeps its size in logical pixels when the scale of its screen changes. Windows
// resizes the window itself (WM_DPICHANGED); X leaves it at its old pixels, of which Qt then shows
// only the top left part at the new scale.
inline void keepLogicalSize(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && handle && window->isVisible() &&
        handle->size() != window->size()) {
        handle->resize(window->size());
        // The backing store follows size changes in logical pixels only.
        if (QBackingStore *store = window->backingStore())
            store->resize(window->size());
        window->update();
    }
}

// Qt 5 tells a window when it moves to another screen (QEvent::ScreenChangeInternal), but of a
// new scale of the screen it stays on (Windows' display settings, Xft/DPI of XSETTINGS on X) only
// through that screen's logical DPI signal. Whenever the scale of any screen, present or added
// later, may have changed, the window keeps its size and the receiver's member is called, which
// checks its own ratio.
template<typename Receiver> void followScreenScales(Receiver *window, void (Receiver::*member)())
{
    const auto rescale = [window, member] {
        keepLogicalSize(window);
        (window->*member)();
    };
    const auto follow = [window, rescale](QScreen *screen) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, window, rescale);
    };
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        follow(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, window, follow);
}

#endif // SCREENSCALE_H
