/*
 * Caps each coordinate separately, leaving smaller ones unchanged.
 */
#include "chooserplacement.h"

QPoint keptOnScreen(QPoint point, const QRect &screen)
{
    // A screen at x 1920, 1920 wide, gives 3150.
    const int right = screen.x() + screen.width() - 690;
    const int bottom = screen.y() + screen.height() - 305;
    if (point.x() > right)
        point.setX(right);
    if (point.y() > bottom)
        point.setY(bottom);
    return point;
}
