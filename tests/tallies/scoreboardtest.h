#ifndef SCOREBOARDTEST_H
#define SCOREBOARDTEST_H

// Small helpers shared by the scoreboard's tests: find form widgets and act like the operator.

#include "widget.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace scoreboard {

inline const QString startText = QStringLiteral("启动\n倒计时");
inline const QString stopText = QStringLiteral("停止\n倒计时");
inline const QString formMembersTitle = QStringLiteral("队员:");

template<typename T = QWidget> T *child(const QWidget &board, const char *name)
{
    T *found = board.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("scoreboard has no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

inline QLabel *label(const QWidget &board, const char *name)
{
    return child<QLabel>(board, name);
}
inline QLineEdit *field(const QWidget &board, const char *name)
{
    return child<QLineEdit>(board, name);
}
inline QPushButton *button(const QWidget &board, const char *name)
{
    return child<QPushButton>(board, name);
}

inline void click(const QWidget &board, const char *name)
{
    QTest::mouseClick(button(board, name), Qt::LeftButton);
}

// Latin-1 goes in as key presses; anything else (Chinese, full-width digits) arrives the way an
// input method delivers it, as a committed string.
inline void typeText(QWidget *target, const QString &text)
{
    int start = 0;
    while (start < text.size()) {
        const bool latin = text.at(start).unicode() < 0x80;
        int end = start;
        while (end < text.size() && (text.at(end).unicode() < 0x80) == latin)
            ++end;
        const QString run = text.mid(start, end - start);
        if (latin) {
            QTest::keyClicks(target, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(target, &commit);
        }
        start = end;
    }
}

// Replaces a field's whole text; long texts are pasted, as nobody types them.
inline void enter(QLineEdit *target, const QString &text)
{
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    if (text.size() > 64) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(target, text);
    }
}

// One timeout of the countdown timer, without waiting for it.
inline void tick(Widget &board)
{
    if (!QMetaObject::invokeMethod(&board, "timer1"))
        qFatal("scoreboard has no timer1 slot");
}

} // namespace scoreboard

#endif // SCOREBOARDTEST_H
