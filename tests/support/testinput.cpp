/*
 * Synthesises keyboard, input method and pointer events and delivers them to widgets directly, or
 * through the window for pointerEnters(). Text entry builds on typeText(), and the clicks and
 * moves build on sendMouse().
 */
#include "testinput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace TestInput {

void typeText(QWidget *field, const QString &text)
{
    int start = 0;
    while (start < text.size()) {
        // Only ASCII counts as latin, so é is committed as a string. "a小明b" splits into three
        // runs: "a" typed, "小明" committed, "b" typed.
        const bool latin = text.at(start).unicode() < 0x80;
        int end = start;
        while (end < text.size() && (text.at(end).unicode() < 0x80) == latin)
            ++end;
        const QString run = text.mid(start, end - start);
        if (latin) {
            QTest::keyClicks(field, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(field, &commit);
        }
        start = end;
    }
}

void enterText(QWidget *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    // 64 characters are still typed, 65 are pasted, which overwrites the clipboard's contents.
    if (text.size() > 64) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(field, text);
    }
}

bool pressKeys(const QKeySequence &keys)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QTest::keySequence(focus, keys);
    return true;
}

QWidget *mouseTarget(QWidget *widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        return area->viewport();
    return widget;
}

void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, const QPoint &global)
{
    const QPointF local = target->rect().center();
    // Qt reports the buttons held after the event, so a press includes its own button while a
    // release or a move has none.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void rightClick(QWidget *target, const QPoint &global)
{
    sendMouse(target, QEvent::MouseButtonPress, Qt::RightButton, global);
    sendMouse(target, QEvent::MouseButtonRelease, Qt::RightButton, global);
}

void moveOver(QWidget *target, const QPoint &global)
{
    sendMouse(target, QEvent::MouseMove, Qt::NoButton, global);
}

void pointerEnters(QWidget *window, const QPoint &at)
{
    // The event goes to the QWindow, not the widget, so window must be a top-level widget whose
    // native window already exists; before that windowHandle() is null.
    QEnterEvent event(at, at, window->mapToGlobal(at));
    QApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace TestInput
