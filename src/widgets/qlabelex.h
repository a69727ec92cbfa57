#ifndef QLABELEX_H
#define QLABELEX_H

#include "mousereport.h"

#include <QLabel>

// A label that reports its mouse and hover events as signals, so that a window can react to
// clicks on it with slots connected by name. It swallows the mouse events it reports.
class QLabelEx : public QLabel
{
    Q_OBJECT

public:
    explicit QLabelEx(QWidget *parent = nullptr);
    ~QLabelEx() override;

signals:
    MOUSE_REPORT_SIGNALS

protected:
    MOUSE_REPORT_HANDLERS
};

#endif // QLABELEX_H
