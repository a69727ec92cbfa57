#ifndef CHOOSERPLACEMENT_H
#define CHOOSERPLACEMENT_H

#include <QPoint>
#include <QRect>

// Where the chooser opens for a pointer at the given screen position on the given screen: at the
// pointer, but no nearer than 690 pixels to the screen's right edge and 305 to its bottom edge.
// The margins are wider than the chooser on purpose, and nothing bounds the top-left side.
QPoint keptOnScreen(QPoint point, const QRect &screen);

#endif // CHOOSERPLACEMENT_H
