#ifndef LOGICALSIZEKEEPER_H
#define LOGICALSIZEKEEPER_H

#include <QObject>

class QScreen;
class QWidget;

// On X, keeps a shown window at its size in logical pixels when the scale of a screen changes,
// as Windows keeps it (WM_DPICHANGED): X leaves the window at its old pixels, of which Qt would
// show only the top left part at the new scale. Elsewhere it does nothing. Owned by the window it
// keeps; made before the window's ScaleWatcher, so that the window has its size again before it
// is told of the new ratio.
class LogicalSizeKeeper : public QObject
{
    Q_OBJECT

public:
    explicit LogicalSizeKeeper(QWidget *window);

private:
    void follow(QScreen *screen);
    void keep();

    QWidget *window;
};

#endif // LOGICALSIZEKEEPER_H
