#ifndef QLABELEX_H
#define QLABELEX_H

#include <QLabel>

class QEvent;
class QMouseEvent;

// A label that reports its mouse and hover events as signals, so that a window can react to
// clicks on it with slots connected by name. It swallows the mouse events it reports.
class QLabelEx : public QLabel
{
    Q_OBJECT

public:
    explicit QLabelEx(QWidget *parent = nullptr);
    ~QLabelEx() override;

signals:
    // The names are connected by name from forms: keep their spelling.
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

#endif // QLABELEX_H
