#ifndef CHOOSERTEST_H
#define CHOOSERTEST_H

// Helpers shared by the tests of the chooser, the preview and gift assignment: find their
// widgets, send the pointer events the platform would send, and read a side of the scoreboard.

#include "picture.h"
#include "qlabelex.h"
#include "qplaintexteditex.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QtTest>

namespace choosertest {

inline QString giftPath(const QString &name)
{
    return QStringLiteral(":/图片/") + name + QStringLiteral(".png");
}

inline QLabelEx *giftLabel(const Picture *chooser, int number)
{
    return chooser->findChild<QLabelEx *>(QStringLiteral("labelEx_%1").arg(number));
}

inline QLabel *previewLabel(const Zoom *zoom, const char *name)
{
    return zoom->findChild<QLabel *>(QLatin1String(name));
}

inline QString sideToolTip(const QString &name)
{
    return QStringLiteral("<font color='red'>礼物图片：") + name +
        QStringLiteral("</font></p><font color='blue'>==================</p>"
                       "右击礼物名称或礼物图片均可更换礼物哦~</font>");
}

inline QImage sidePicture(const QString &name)
{
    return QPixmap(giftPath(name))
        .scaled(75, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .toImage();
}

// The widgets of one side of the scoreboard.
struct Side
{
    Side(const Widget &w, int side)
        : picture(w.findChild<QLabel *>(side == 0 ? "label_lp" : "label_rp"))
        , name(w.findChild<QLabel *>(side == 0 ? "label_l" : "label_r"))
        , price(w.findChild<QLineEdit *>(side == 0 ? "lineEdit001" : "lineEdit002"))
        , notes(w.findChild<QPlainTextEdit *>(side == 0 ? "plainTextEdit1" : "plainTextEdit2"))
    {
    }

    // Everything a pick changes, for comparing a side before and after.
    QStringList texts() const
    {
        return {name->text(), price->text(), name->toolTip(), notes->toolTip()};
    }

    QLabel *picture;
    QLabel *name;
    QLineEdit *price;
    QPlainTextEdit *notes;
};

// Desktop at 100 %: the picture label shows the gift scaled to its 75 x 75 pixels.
inline void verifySide(const Side &side, const QString &name, const QString &price)
{
    const QPixmap shown = side.picture->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), QSize(75, 75));
    QCOMPARE(shown.toImage(), sidePicture(name));
    QCOMPARE(side.name->text(), name);
    QCOMPARE(side.price->text(), price);
    QCOMPARE(side.name->toolTip(), sideToolTip(name));
    QCOMPARE(side.notes->toolTip(), sideToolTip(name));
}

// The widget that gets the pointer's events: the editors report them from their viewport.
inline QWidget *eventTarget(const Widget &w, const QString &objectName)
{
    auto *target = w.findChild<QWidget *>(objectName);
    if (auto *editor = qobject_cast<QPlainTextEditEx *>(target))
        return editor->viewport();
    return target;
}

// QTest cannot place the pointer at an arbitrary screen position, so the events are built here.
inline void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button,
                      const QPoint &global)
{
    const QPointF local = target->rect().center();
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void rightClick(QWidget *target, const QPoint &global)
{
    sendMouse(target, QEvent::MouseButtonPress, Qt::RightButton, global);
    sendMouse(target, QEvent::MouseButtonRelease, Qt::RightButton, global);
}

// What the platform sends when the pointer comes over a window; the window then tells the child
// under the pointer, and later moves report enter and leave between children.
inline void pointerEnters(QWidget *window, const QPoint &at)
{
    QEnterEvent event(at, at, window->mapToGlobal(at));
    QApplication::sendEvent(window->windowHandle(), &event);
}

// One move of the pointer over a gift label, at the given screen position.
inline void moveOver(QLabelEx *gift, const QPoint &global)
{
    const QPointF local = gift->rect().center();
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(gift, &move);
}

} // namespace choosertest

#endif // CHOOSERTEST_H
