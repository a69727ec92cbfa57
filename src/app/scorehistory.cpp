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
    updateActions();
}

void ScoreHistory::redo()
{
    if (done == commands.size())
        return;
    commands[done++]->redo();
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
    // A text field claims the undo and redo keys even when it has nothing of its own to undo or
    // redo; then they go on to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(int(key->modifiers()) | key->key());
        if ((undoAction->shortcuts().contains(pressed) && !fieldCanUndo(watched)) ||
            (redoAction->shortcuts().contains(pressed) && !fieldCanRedo(watched))) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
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
