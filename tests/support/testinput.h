#ifndef TESTINPUT_H
#define TESTINPUT_H

#include <QEvent>
#include <QKeySequence>
#include <QPoint>
#include <QString>

class QWidget;

// Input as the operator makes it or the platform delivers it, for any widget.
namespace TestInput {

// Types at the cursor. Latin-1 goes in as key presses; anything else (Chinese, full-width digits)
// arrives the way an input method delivers it, as a committed string.
void typeText(QWidget *field, const QString &text);

// Replaces the whole text of a line edit or a plain-text editor; long texts are pasted, as
// nobody types them.
void enterText(QWidget *field, const QString &text);

// Keys go where the operator's keys go: to the widget with the focus. False where none has it.
bool pressKeys(const QKeySequence &keys);

// The widget that gets the pointer's events over the given one: a scroll area's viewport.
QWidget *mouseTarget(QWidget *widget);

// A mouse event at the given screen position, which QTest cannot choose, delivered to the
// centre of the target.
void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, const QPoint &global);
void rightClick(QWidget *target, const QPoint &global);

// One move of the pointer over a widget, with no button held, at the given screen position.
void moveOver(QWidget *target, const QPoint &global);

// What the platform sends when the pointer comes over a window; the window then tells the child
// under the pointer, and later moves report enter and leave between children.
void pointerEnters(QWidget *window, const QPoint &at);

} // namespace TestInput

#endif // TESTINPUT_H
