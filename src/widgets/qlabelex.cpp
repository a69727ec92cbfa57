#include "qlabelex.h"

#include "mousereport.h"

QLabelEx::QLabelEx(QWidget *parent)
    : QLabel(parent)
{
}

QLabelEx::~QLabelEx() = default;

// The label's own handlers are not called: a click on it goes nowhere else, not to the label's
// text interaction and not on to its parent.

void QLabelEx::mousePressEvent(QMouseEvent *e)
{
    MouseReport::press(this, e);
}

void QLabelEx::mouseReleaseEvent(QMouseEvent *e)
{
    MouseReport::release(this, e);
}

void QLabelEx::mouseDoubleClickEvent(QMouseEvent *e)
{
    MouseReport::doubleClick(this, e);
}

void QLabelEx::mouseMoveEvent(QMouseEvent *e)
{
    emit moved(e);
}

void QLabelEx::enterEvent(QEvent *e)
{
    emit entered(e);
}

void QLabelEx::leaveEvent(QEvent *e)
{
    emit leaved(e);
}
