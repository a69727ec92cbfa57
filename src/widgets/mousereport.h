#ifndef MOUSEREPORT_H
#define MOUSEREPORT_H

#include <QMouseEvent>

// The button dispatch shared by QLabelEx and QPlainTextEditEx. Only the button that caused the
// event counts; the overload without argument goes first so that its receivers run first.
namespace MouseReport {

template<class Reporter>
void press(Reporter *w, QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        emit w->mouseLeftPressd();
        emit w->mouseLeftPressd(e);
    } else if (e->button() == Qt::RightButton) {
        emit w->mouseRightPressd();
        emit w->mouseRightPressd(e);
    }
}

template<class Reporter>
void release(Reporter *w, QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        emit w->mouseLeftReleased();
        emit w->mouseLeftReleased(e);
    } else if (e->button() == Qt::RightButton) {
        emit w->mouseRightReleased();
        emit w->mouseRightReleased(e);
    }
}

template<class Reporter>
void doubleClick(Reporter *w, QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        emit w->mouseLeftDoubled();
        emit w->mouseLeftDoubled(e);
    } else if (e->button() == Qt::RightButton) {
        emit w->mouseRightDoubled();
        emit w->mouseRightDoubled(e);
    }
}

} // namespace MouseReport

#endif // MOUSEREPORT_H
