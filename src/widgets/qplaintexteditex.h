#ifndef QPLAINTEXTEDITEX_H
#define QPLAINTEXTEDITEX_H

#include "mousereport.h"

#include <QPlainTextEdit>

// A plain-text editor that reports its mouse and hover events as signals and then hands each
// event on to the editor, so that it keeps all of its editing behaviour.
class QPlainTextEditEx : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QPlainTextEditEx(QWidget *parent = nullptr);
    ~QPlainTextEditEx() override;

signals:
    MOUSE_REPORT_SIGNALS

protected:
    MOUSE_REPORT_HANDLERS
};

#endif // QPLAINTEXTEDITEX_H
