#ifndef QPLAINTEXTEDITEX_H
#define QPLAINTEXTEDITEX_H

#include <QPlainTextEdit>

class QEvent;
class QMouseEvent;

// A plain-text editor that reports its mouse and hover events as signals and then hands each
// event on to the editor, so that it keeps all of its editing behaviour.
class QPlainTextEditEx : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QPlainTextEditEx(QWidget *parent = nullptr);
    ~QPlainTextEditEx() override;

signals:
    // The same signals as QLabelEx, spelled the same way.
    void mouseLeftReleased();
    void mouseRightReleased();
    void mouseLeftPressd();
    void mouseRightPressd();
    void mouseLeftDoubled();
    void mouseRightDoubled();
    void mouseLeftReleased(QMouseEvent *e);
    void mouseRightReleased(QMouseEvent *e);
    void mouseLeftPressd(QMouseEvent *e);
    void mouseRightPressd(QMouseEvent *e);
    void mouseLeftDoubled(QMouseEvent *e);
    void mouseRightDoubled(QMouseEvent *e);
    void moved(QMouseEvent *e);
    void entered(QEvent *e);
    void leaved(QEvent *e);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

#endif // QPLAINTEXTEDITEX_H
