#ifndef SCALEWATCHER_H
#define SCALEWATCHER_H

#include <QObject>

class QEvent;
class QScreen;
class QWidget;

// Tells a window when the device pixel ratio it is drawn at has changed, so that it can make its
// pictures again for the new one: when it shows (before it first shows, it has the ratio of the
// largest screen), when it moves to another screen, and when the scale of its screen changes.
// Qt 5 tells a window of the move, but of a new scale of the screen it stays on (Windows' display
// settings, Xft/DPI of the XSETTINGS manager on X) only through that screen's logical DPI. It only
// watches; LogicalSizeKeeper keeps the window's size on X. Owned by the window it watches.
class ScaleWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ScaleWatcher(QWidget *window);

signals:
    void ratioChanged(qreal ratio);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QScreen *screen);
    void check();

    QWidget *window;
    qreal ratio;
};

#endif // SCALEWATCHER_H
