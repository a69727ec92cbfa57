#include "typedfield.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

TypedField::TypedField(QWidget *field, QLineEdit *line, QPlainTextEdit *editor)
    : QObject(field)
    , field(field)
    , line(line)
    , editor(editor)
    , seen(text())
    , seenUndoable(canUndo())
    , seenRedoable(canRedo())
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
    // A step's first setting of the field is the only one to a revision it has not been at.
    const bool newChange = revision > reached;
    ignoreChanges = true;
    if (newChange)
        dropKeptRedo();
    else if (canRedo())
        keepRedo();
    // Setting the text also drops the field's own undo history, which then starts here.
    if (line)
        line->setText(text);
    else
        editor->setPlainText(text);
    if (revision == keptAt)
        restoreRedo();
    ignoreChanges = false;
    base = revision;
    current = revision;
    reached = qMax(reached, revision);
    seen = this->text();
    seenUndoable = canUndo();
    seenRedoable = canRedo();
    if (newChange)
        emit redoDropped();
}

// The characters in which two texts differ: what is left between their common start and end.
TypedField::Edit TypedField::editBetween(const QString &before, const QString &after)
{
    const int shorter = int(qMin(before.size(), after.size()));
    int start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    int end = 0;
    while (end < shorter - start &&
           before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    return {start, int(before.size()) - start - end, after.mid(start, after.size() - start - end)};
}

// Neither widget hands out its history, so the redo is played through and each of its steps
// noted as the characters it changed.
void TypedField::keepRedo()
{
    keptAt = current;
    keptRedo.clear();
    QString before = text();
    while (canRedo()) {
        redo();
        QString after = text();
        // A redo that only moves the cursor or the selection leaves nothing to bring back.
        if (after != before)
            keptRedo.append(editBetween(before, after));
        before = std::move(after);
    }
}

// The kept steps made again, each one change, and taken back: the field's redo has them again.
void TypedField::restoreRedo()
{
    for (const Edit &edit : qAsConst(keptRedo))
        apply(edit);
    while (canUndo())
        undo();
    dropKeptRedo();
}

void TypedField::dropKeptRedo()
{
    keptAt = 0;
    keptRedo.clear();
}

void TypedField::apply(const Edit &edit)
{
    if (editor) {
        // An edit block is one change, which the next one never merges into.
        QTextCursor cursor(editor->document());
        cursor.beginEditBlock();
        cursor.setPosition(edit.position);
        cursor.setPosition(edit.position + edit.removed, QTextCursor::KeepAnchor);
        cursor.insertText(edit.inserted);
        cursor.endEditBlock();
        return;
    }
    // A line edit ends its undo step where a selection is replaced and, for an empty text, on
    // clear(), which then removes nothing (QWidgetLineControl); typing at the cursor would run on
    // into the step before.
    const QString before = line->text();
    if (before.isEmpty())
        line->clear();
    else
        line->selectAll();
    line->insert(QString(before).replace(edit.position, edit.removed, edit.inserted));
}

void TypedField::changed()
{
    if (ignoreChanges)
        return;
    const QString now = text();
    const bool undoable = canUndo();
    const bool redoable = canRedo();
    // A composition's preedit is no part of the text: a change of it alone is no edit. Typing a
    // text over itself changes the field's history alone.
    if (now == seen && undoable == seenUndoable && redoable == seenRedoable)
        return;
    // Typing drops what there was to redo, in the field and kept for it alike; so does the
    // field's last redo, after which it has nothing left.
    if (!redoable) {
        dropKeptRedo();
        emit redoDropped();
    }
    seen = now;
    seenUndoable = undoable;
    seenRedoable = redoable;
    current = undoable ? newRevision() : base;
    reached = qMax(reached, current);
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
