#include "widget.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The forms place widgets in pixels but size fonts in points. Without scaling, a 125 % to
    // 200 % display grows the texts but not their boxes and clips them; scaling the whole window,
    // by the exact factor, keeps the layout. Both must be set before the application exists.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication a(argc, argv);
    Widget w;
    w.show();
    return a.exec();
}
