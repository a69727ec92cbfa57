#ifndef MOUSEREPORT_H
#define MOUSEREPORT_H

#include <QMouseEvent>

// The signals both event-reporting widgets declare, in this order. Forms connect slots to them by
// name, so the names keep their spelling ("Pressd", "leaved").
#define MOUSE_REPORT_SIGNALS \
    void mouseLeftReleased(); \
    void mouseRightReleased(); \
    void mouseLeftPressd(); \
    void mouseRightPressd(); \
    void mouseLeftDoubled(); \
    void mouseRightDoubled(); \
    void mouseLeftReleased(QMouseEvent *e); \
    void mouseRightReleased(QMouseEvent *e); \
    void mouseLeftPressd(QMouseEvent *e); \
    void mouseRightPressd(QMouseEvent *e); \
    void mouseLeftDoubled(QMouseEvent *e); \
    void mouseRightDoubled(QMouseEvent *e); \
    void moved(QMouseEvent *e); \
    void entered(QEvent *e); \
    void leaved(QEvent *e);

// The event handlers both widgets override to report.
#define MOUSE_REPORT_HANDLERS \
    void mousePressEvent(QMouseEvent *e) override; \
    void mouseReleaseEvent(QMouseEvent *e) override; \
    void mouseDoubleClickEvent(QMouseEvent *e) override; \
    void mouseMoveEvent(QMouseEvent *e) override; \
    void enterEvent(QEvent *e) override; \
    void leaveEvent(QEvent *e) override;

// The button dispatch shared by QLabelEx and QPlainTextEditEx. Only the button that caused the
// event counts; the overload without argument goes first so that its receivers run first.
namespace MouseReport {

template<class Reporter> void press(Reporter *w, QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        emit w->mouseLeftPressd();
        emit w->mouseLeftPressd(e);
    } else if (e->button() == Qt::RightButton) {
        emit w->mouseRightPressd();
        emit w->mouseRightPressd(e);
    }
}

template<class Reporter> void release(Reporter *w, QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        emit w->mouseLeftReleased();
        emit w->mouseLeftReleased(e);
    } else if (e->button() == Qt::RightButton) {
        emit w->mouseRightReleased();
        emit w->mouseRightReleased(e);
    }
}

template<class Reporter> void doubleClick(Reporter *w, QMouseEvent *e)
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
