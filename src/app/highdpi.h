#ifndef HIGHDPI_H
#define HIGHDPI_H

#include <QApplication>

// The forms place widgets in pixels but size fonts in points. Without scaling, a 125 % to 200 %
// display grows the texts but not their boxes and clips them; scaling the whole window, by the
// exact factor, keeps the layout. Call before the application object exists.
inline void enableHighDpiScaling()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

#endif // HIGHDPI_H
