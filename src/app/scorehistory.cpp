#include "scorehistory.h"

#include "scorecommands.h"
#include "typedfield.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <iterator>

ScoreHistory::ScoreHistory(QWidget *window)
    : QObject(window)
    , undoAction(new QAction(this))
    , redoAction(new QAction(this))
{
    // Actions of the window and of no menu: their keys work wherever the focus is in the window.
    undoAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL + Qt::Key_Y), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)});
    connect(undoAction, &QAction::triggered, this, &ScoreHistory::undo);
    connect(redoAction, &QAction::triggered, this, &ScoreHistory::redo);
    window->addAction(undoAction);
    window->addAction(redoAction);
    updateActions();

    // The text fields: their keys, and what the operator types into them, which the steps leave.
    QVector<TypedField *> fields;
    const QList<QLineEdit *> lines = window->findChildren<QLineEdit *>();
    for (QLineEdit *line : lines) {
        line->installEventFilter(this);
        fields.append(TypedField::attach(line));
    }
    const QList<QPlainTextEdit *> editors = window->findChildren<QPlainTextEdit *>();
    for (QPlainTextEdit *editor : editors) {
        editor->installEventFilter(this);
        fields.append(TypedField::attach(editor));
    }
    for (TypedField *field : qAsConst(fields))
        connect(field, &TypedField::redoDropped, this, [this, field] { forgetUndone(field); });
}

ScoreHistory::~ScoreHistory() = default;

void ScoreHistory::push(ScoreCommand *command)
{
    std::unique_ptr<ScoreCommand> step(command);
    if (step->isObsolete())
        return;
    while (commands.size() > done)
        dropNewest();
    forgetUndone(nullptr);
    step->redo();
    bytes += step->keptBytes();
    commands.push_back(std::move(step));
    ++done;
    // Each step is dropped at most once, so keeping the bounds costs nothing per step on average.
    // The newest step stays even beyond the byte bound on its own: it holds no more than the
    // fields held a moment before, and only it can bring them back.
    while (commands.size() > 1 && (commands.size() > std::size_t(stepLimit) || bytes > byteLimit))
        dropOldest();
    updateActions();
}

void ScoreHistory::undo()
{
    if (done == 0)
        return;
    commands[--done]->undo();
    undone.push_back(nullptr);
    updateActions();
}

void ScoreHistory::redo()
{
    if (done == commands.size())
        return;
    commands[done++]->redo();
    takeNewestUndone(nullptr);
    updateActions();
}

void ScoreHistory::dropNewest()
{
    bytes -= commands.back()->keptBytes();
    commands.pop_back();
}

void ScoreHistory::dropOldest()
{
    bytes -= commands.front()->keptBytes();
    commands.pop_front();
    --done;
}

void ScoreHistory::updateActions()
{
    undoAction->setEnabled(done > 0);
    redoAction->setEnabled(done < commands.size());
}

bool ScoreHistory::eventFilter(QObject *watched, QEvent *event)
{
    // The undo and redo keys in a text field: the window's (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z) and the
    // platform's own for a field (on Windows also Alt+Backspace and Alt+Shift+Backspace), so that
    // no key undoes in a field behind the history's back. A field with something of its own to
    // take back takes the keys, and the history makes the field's undo or redo itself: the
    // platform's keys for a field's redo need not be the window's (on Linux a field takes
    // Ctrl+Shift+Z but not Ctrl+Y). A field with nothing to take back passes them on to the steps.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(int(key->modifiers()) | key->key());
    const bool undoKey =
        undoAction->shortcuts().contains(pressed) || key->matches(QKeySequence::Undo);
    const bool redoKey =
        redoAction->shortcuts().contains(pressed) || key->matches(QKeySequence::Redo);
    TypedField *field = TypedField::of(static_cast<QWidget *>(watched));
    if ((!undoKey && !redoKey) || !field)
        return QObject::eventFilter(watched, event);
    // While an input method composes in the field, the keys are the input method's: neither the
    // steps nor the field's own history move under the composition.
    if (field->isComposing()) {
        event->accept();
        return true;
    }
    // Undo: the field's typing first. Redo: what the newest undo took back.
    const bool fieldTakes =
        undoKey ? field->canUndo() : field->canRedo() && fieldRedoesFirst(field);
    if (event->type() == QEvent::ShortcutOverride) {
        // Not taken: the window's shortcut, if the key is one, makes the step's undo or redo.
        event->setAccepted(fieldTakes);
        return true;
    }
    // The field's, or a step's for a key that is the platform's alone.
    if (fieldTakes && undoKey)
        fieldUndo(field);
    else if (fieldTakes)
        fieldRedo(field);
    else if (undoKey)
        undo();
    else
        redo();
    return true;
}

bool ScoreHistory::fieldRedoesFirst(const TypedField *field) const
{
    for (auto newest = undone.crbegin(); newest != undone.crend(); ++newest) {
        if (*newest == field)
            return true;
        if (!*newest)
            return false;
    }
    return true;
}

void ScoreHistory::fieldUndo(TypedField *field)
{
    field->undo();
    undone.push_back(field);
}

void ScoreHistory::fieldRedo(TypedField *field)
{
    // The field's redo drops its own undos from the list once it has nothing left to redo.
    field->redo();
    takeNewestUndone(field);
}

void ScoreHistory::takeNewestUndone(const TypedField *owner)
{
    const auto newest = std::find(undone.rbegin(), undone.rend(), owner);
    if (newest != undone.rend())
        undone.erase(std::next(newest).base());
}

void ScoreHistory::forgetUndone(const TypedField *field)
{
    undone.erase(std::remove(undone.begin(), undone.end(), field), undone.end());
}
