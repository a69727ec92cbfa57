#include "typedfield.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

TypedField::TypedField(QWidget *field, QLineEdit *line, QPlainTextEdit *editor)
    : QObject(field)
    , field(field)
    , line(line)
    , editor(editor)
    , seen(text())
    , seenUndoable(canUndo())
{
    field->installEventFilter(this);
    // The notes take the pointer's events in their viewport.
    if (editor)
        editor->viewport()->installEventFilter(this);
}

TypedField *TypedField::attach(QLineEdit *field)
{
    if (TypedField *attached = of(field))
        return attached;
    auto *typed = new TypedField(field, field, nullptr);
    connect(field, &QLineEdit::textChanged, typed, &TypedField::changed);
    return typed;
}

TypedField *TypedField::attach(QPlainTextEdit *field)
{
    if (TypedField *attached = of(field))
        return attached;
    auto *typed = new TypedField(field, nullptr, field);
    // The document may announce its text before its history has taken the change in.
    connect(field, &QPlainTextEdit::textChanged, typed, &TypedField::changed);
    connect(field->document(), &QTextDocument::undoAvailable, typed, &TypedField::changed);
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

bool TypedField::canUndo() const
{
    return line ? line->isUndoAvailable() : editor->document()->isUndoAvailable();
}

bool TypedField::canRedo() const
{
    return line ? line->isRedoAvailable() : editor->document()->isRedoAvailable();
}

void TypedField::undo()
{
    if (line)
        line->undo();
    else
        editor->undo();
}

void TypedField::redo()
{
    if (line)
        line->redo();
    else
        editor->redo();
}

void TypedField::setText(const QString &text, Revision revision)
{
    ignoreChanges = true;
    // Setting the text also drops the field's own undo history, which then starts here.
    if (line)
        line->setText(text);
    else
        editor->setPlainText(text);
    ignoreChanges = false;
    base = revision;
    current = revision;
    seen = this->text();
    seenUndoable = canUndo();
    emit redoDropped();
}

void TypedField::changed()
{
    if (ignoreChanges)
        return;
    if (!canRedo())
        emit redoDropped();
    const QString now = text();
    const bool undoable = canUndo();
    // A composition's preedit is no part of the text: a change of it alone is no edit.
    if (now == seen && undoable == seenUndoable)
        return;
    seen = now;
    seenUndoable = undoable;
    current = undoable ? newRevision() : base;
}

void TypedField::commitComposition()
{
    if (!composing)
        return;
    // Platforms commit a composition in different calls: ibus on commit(), Windows on reset()
    // (its commit() does nothing), some on neither. Each gets its turn, commit() only where the
    // field has the focus it is meant for, and the field commits what none of them did, so that
    // the composition lands once.
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    if (QGuiApplication::focusObject() == field)
        inputMethod->commit();
    if (composing)
        inputMethod->reset();
    if (composing) {
        QInputMethodEvent commit;
        commit.setCommitString(preedit);
        static_cast<QObject *>(field)->event(&commit);
        composing = false;
        preedit.clear();
    }
}

// A composition ends with the event that commits or withdraws it, and with whatever else ends it
// in the field: losing the focus, hiding, a click in it. Qt may drop the composition there
// without telling the field; it is committed first, as a click on a button commits it.
bool TypedField::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || (watched != field && watched->parent() != field))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::InputMethod: {
        if (watched != field)
            break;
        const auto *input = static_cast<QInputMethodEvent *>(event);
        preedit = input->preeditString();
        composing = !preedit.isEmpty();
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        commitComposition();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
