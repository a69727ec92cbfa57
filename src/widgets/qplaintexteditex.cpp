#include "qplaintexteditex.h"

#include "mousereport.h"

QPlainTextEditEx::QPlainTextEditEx(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QPlainTextEditEx::~QPlainTextEditEx() = default;

// Every handler reports first and then lets the editor do its usual work with the same event,
// so receivers have run before the cursor moves or a selection is made.

void QPlainTextEditEx::mousePressEvent(QMouseEvent *e)
{
    MouseReport::press(this, e);
    QPlainTextEdit::mousePressEvent(e);
}

void QPlainTextEditEx::mouseReleaseEvent(QMouseEvent *e)
{
    MouseReport::release(this, e);
    QPlainTextEdit::mouseReleaseEvent(e);
}

void QPlainTextEditEx::mouseDoubleClickEvent(QMouseEvent *e)
{
    MouseReport::doubleClick(this, e);
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void QPlainTextEditEx::mouseMoveEvent(QMouseEvent *e)
{
    emit moved(e);
    QPlainTextEdit::mouseMoveEvent(e);
}

void QPlainTextEditEx::enterEvent(QEvent *e)
{
    emit entered(e);
    QPlainTextEdit::enterEvent(e);
}

void QPlainTextEditEx::leaveEvent(QEvent *e)
{
    emit leaved(e);
    QPlainTextEdit::leaveEvent(e);
}
