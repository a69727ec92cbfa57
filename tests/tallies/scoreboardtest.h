#ifndef SCOREBOARDTEST_H
#define SCOREBOARDTEST_H

// Small helpers shared by the scoreboard's tests: find form widgets and act like the operator.

#include "picture.h"
#include "widget.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// Replaces a name, price or seconds field's or the notes' whole text; long texts are pasted, as
// nobody types them.
template<typename Field> inline void enter(Field *target, const QString &text)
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

// Shown and active, as the keys of the window work only in the active window.
inline bool activate(QWidget &board)
{
    board.show();
    QApplication::setActiveWindow(&board);
    return QTest::qWaitForWindowActive(&board);
}

// Keys go where the operator's keys go: to the widget with the focus.
inline void pressKeys(const QKeySequence &keys)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        qFatal("no widget has the focus for %s", qPrintable(keys.toString()));
    QTest::keySequence(focus, keys);
}

// The keys of the score's undo and redo.
inline const QKeySequence undoKeys(Qt::CTRL + Qt::Key_Z);
inline const QKeySequence redoKeys(Qt::CTRL + Qt::Key_Y);
inline const QKeySequence redoShiftKeys(Qt::CTRL + Qt::SHIFT + Qt::Key_Z);

// Opens the chooser with a right click on a side's gift name and picks gift labelEx_<number>.
inline void pickGift(const Widget &board, const char *giftName, int number)
{
    QTest::mouseClick(label(board, giftName), Qt::RightButton);
    Picture *chooser = board.chooser();
    if (!chooser->isVisible())
        qFatal("a right click on %s opened no chooser", giftName);
    QTest::mouseClick(child<QLabel>(*chooser, qPrintable(QStringLiteral("labelEx_%1").arg(number))),
                      Qt::LeftButton);
}

// Everything that undo and redo take back, and the box titles that the names drive, as lines of
// text to compare.
inline QStringList scoreState(const QWidget &board)
{
    QStringList state;
    for (const char *name : {"label_1", "label_2", "label_4", "label_l", "label_r"})
        state << QLatin1String(name) + QLatin1Char(' ') + label(board, name)->text();
    for (const char *name : {"label_l", "label_r"})
        state << QLatin1String(name) + QStringLiteral(" tip ") + label(board, name)->toolTip();
    for (const char *name : {"label_lp", "label_rp"}) {
        const QImage image = label(board, name)->pixmap(Qt::ReturnByValue).toImage();
        const QByteArray bits(reinterpret_cast<const char *>(image.constBits()),
                              int(image.sizeInBytes()));
        state << QLatin1String(name) + QLatin1Char(' ') +
                QString::fromLatin1(
                     QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex());
    }
    for (const char *name : {"lineEdit1", "lineEdit2", "lineEdit001", "lineEdit002", "lineEdit_C"})
        state << QLatin1String(name) + QLatin1Char(' ') + field(board, name)->text();
    for (const char *name : {"plainTextEdit1", "plainTextEdit2"}) {
        const auto *notes = child<QPlainTextEdit>(board, name);
        state << QLatin1String(name) + QLatin1Char(' ') + notes->toPlainText();
        state << QLatin1String(name) + QStringLiteral(" tip ") + notes->toolTip();
    }
    for (const char *name : {"groupBox_12", "groupBox_13", "groupBox_22", "groupBox_23"})
        state << QLatin1String(name) + QLatin1Char(' ') + child<QGroupBox>(board, name)->title();
    return state;
}

// A contest under way: names and notes typed, counts 120 and 80 with 40 between them.
inline void startContest(const QWidget &board)
{
    typeText(field(board, "lineEdit1"), QStringLiteral("红队"));
    typeText(field(board, "lineEdit2"), QStringLiteral("蓝队"));
    typeText(child<QPlainTextEdit>(board, "plainTextEdit1"), QStringLiteral("alice 小明"));
    typeText(child<QPlainTextEdit>(board, "plainTextEdit2"), QStringLiteral("bob"));
    for (const char *preset : {"pushButton15", "pushButton15", "pushButton13", "pushButton13",
                               "pushButton25", "pushButton24", "pushButton22"})
        click(board, preset);
}

// One timeout of the countdown timer, without waiting for it.
inline void tick(Widget &board)
{
    if (!QMetaObject::invokeMethod(&board, "timer1"))
        qFatal("scoreboard has no timer1 slot");
}

} // namespace scoreboard

#endif // SCOREBOARDTEST_H
