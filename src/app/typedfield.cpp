#include "typedfield.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

TypedField::TypedField(QWidget *field, QLineEdit *line, QPlainTextEdit *editor)
    : QObject(field)
    , field(field)
    , line(line)
    , editor(editor)
{
    field->installEventFilter(this);
}

TypedField *TypedField::attach(QLineEdit *field)
{
    if (TypedField *attached = of(field))
        return attached;
    auto *typed = new TypedField(field, field, nullptr);
    connect(field, &QLineEdit::textChanged, typed, &TypedField::edited);
    return typed;
}

TypedField *TypedField::attach(QPlainTextEdit *field)
{
    if (TypedField *attached = of(field))
        return attached;
    auto *typed = new TypedField(field, nullptr, field);
    connect(field, &QPlainTextEdit::textChanged, typed, &TypedField::edited);
    return typed;
}

TypedField *TypedField::of(const QWidget *widget)
{
    return widget->findChild<TypedField *>(QString(), Qt::FindDirectChildrenOnly);
}

QString TypedField::text() const
{
    return line ? line->text() : editor->toPlainText();
}

void TypedField::setText(const QString &text, Revision revision)
{
    ignoreChanges = true;
    // Setting the text also drops the field's own undo history, which would otherwise keep an
    // erased text for good.
    if (line)
        line->setText(text);
    else
        editor->setPlainText(text);
    ignoreChanges = false;
    current = revision;
}

void TypedField::edited()
{
    if (!ignoreChanges)
        current = newRevision();
}

// A text set while an input method composes does not end the composition: what the operator
// then commits would land inside the step's text. The composition ends with the event that
// commits it, or with one that withdraws it.
bool TypedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != field || event->type() != QEvent::InputMethod)
        return QObject::eventFilter(watched, event);
    const auto *input = static_cast<QInputMethodEvent *>(event);
    composing = !input->preeditString().isEmpty();
    if (!input->commitString().isEmpty() || input->replacementLength() != 0)
        return false;
    // Only the composition changes, which is no part of the text; a plain-text editor announces
    // it as a change of its text all the same. The field handles it here, with that left out.
    ignoreChanges = true;
    static_cast<QObject *>(field)->event(event);
    ignoreChanges = false;
    return true;
}
