#ifndef FIRSTPAINT_H
#define FIRSTPAINT_H

#include "benchutil.h"
#include "highdpi.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Start-up probe for the driver (bench_startup): starts like the program's main() and, once the
// window has painted its first frame, prints one line with the peak resident memory and ends
// the process at once, so that no teardown is timed.
class FirstPaintReporter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            // The window's own paint comes first; its children and the flush to the screen
            // follow in the same dispatch, so report once that dispatch has returned.
            QMetaObject::invokeMethod(this, &FirstPaintReporter::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void report()
    {
        std::printf("painted\t%ld\t%ld\n", Bench::statusKb("VmHWM"), Bench::statusKb("VmRSS"));
        std::fflush(stdout);
        std::_Exit(0);
    }

    bool painted = false;
};

// makeWindow is called once the application object exists and returns the top-level window.
template<class MakeWindow> int showUntilFirstPaint(int argc, char *argv[], MakeWindow makeWindow)
{
    // The same application attributes as the program's main(), so both probes start alike.
    enableHighDpiScaling();

    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window = makeWindow();
    FirstPaintReporter reporter;
    window->installEventFilter(&reporter);
    window->show();
    return app.exec();
}

#endif // FIRSTPAINT_H
