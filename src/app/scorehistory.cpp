#include "scorehistory.h"

#include "scorecommands.h"
#include "typedfield.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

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
    const QList<QLineEdit *> lines = window->findChildren<QLineEdit *>();
    for (QLineEdit *line : lines) {
        line->installEventFilter(this);
        TypedField::attach(line);
    }
    const QList<QPlainTextEdit *> editors = window->findChildren<QPlainTextEdit *>();
    for (QPlainTextEdit *editor : editors) {
        editor->installEventFilter(this);
        TypedField::attach(editor);
    }
}

ScoreHistory::~ScoreHistory() = default;

void ScoreHistory::push(ScoreCommand *command)
{
    std::unique_ptr<ScoreCommand> step(command);
    if (step->isObsolete())
        return;
    while (commands.size() > done)
        dropNewest();
    undoneAt.clear();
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
    undoneAt.push_back(++undoClock);
    updateActions();
}

void ScoreHistory::redo()
{
    if (done == commands.size())
        return;
    commands[done++]->redo();
    if (!undoneAt.empty())
        undoneAt.pop_back();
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
    // A text field with something of its own to undo or redo takes the keys, and the history
    // makes the field's own undo or redo itself: the platform's keys for a field's redo need not
    // be the window's (on Linux a field takes Ctrl+Shift+Z but not Ctrl+Y). A field with nothing
    // to take back passes the keys on to the window.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(int(key->modifiers()) | key->key());
    const bool undoKey = undoAction->shortcuts().contains(pressed);
    const bool redoKey = redoAction->shortcuts().contains(pressed);
    if (!undoKey && !redoKey)
        return QObject::eventFilter(watched, event);
    // Undo: the field's typing first. Redo: what the newest undo took back.
    const TypedField *typed = TypedField::of(static_cast<QWidget *>(watched));
    const bool fieldTakes = undoKey ? fieldCanUndo(watched)
                                    : fieldCanRedo(watched) &&
            (undoneAt.empty() || (typed && typed->lastOwnUndo() > undoneAt.back()));
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(fieldTakes);
        return true;
    }
    if (!fieldTakes)
        return QObject::eventFilter(watched, event);
    fieldUndo(watched, undoKey);
    return true;
}

void ScoreHistory::fieldUndo(QObject *field, bool undo)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        if (undo)
            line->undo();
        else
            line->redo();
    } else if (auto *editor = qobject_cast<QPlainTextEdit *>(field)) {
        if (undo)
            editor->undo();
        else
            editor->redo();
    }
    // After the change, which drops the stamps once nothing is left to redo.
    if (TypedField *typed = TypedField::of(static_cast<QWidget *>(field))) {
        if (undo)
            typed->ownUndone(++undoClock);
        else
            typed->ownRedone();
    }
}

bool ScoreHistory::fieldCanUndo(const QObject *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->isUndoAvailable();
    if (const auto *editor = qobject_cast<const QPlainTextEdit *>(field))
        return editor->document()->isUndoAvailable();
    return false;
}

bool ScoreHistory::fieldCanRedo(const QObject *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->isRedoAvailable();
    if (const auto *editor = qobject_cast<const QPlainTextEdit *>(field))
        return editor->document()->isRedoAvailable();
    return false;
}
