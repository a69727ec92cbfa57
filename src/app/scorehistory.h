#ifndef SCOREHISTORY_H
#define SCOREHISTORY_H

#include <QObject>

#include <deque>
#include <memory>
#include <vector>

class QAction;
class QEvent;
class QWidget;
class ScoreCommand;
class TypedField;

// Undo and redo of the operator's actions on the score (button clicks, resets, gift picks) with
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z anywhere in the window. Each action is one command that holds
// only what it changes, and the window's text fields are typed fields (TypedField), so undoing it
// leaves alone whatever was typed since. Bounded in steps and
// in the bytes of the texts the commands keep; the oldest steps go first, and the newest stays
// even when it alone is over the bound.
//
// The history keeps its commands itself rather than in a QUndoStack: a QUndoStack drops its
// oldest commands only for its count limit and has no way to drop them for their size.
class ScoreHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int stepLimit = 200;
    static constexpr qint64 byteLimit = qint64(4) * 1024 * 1024;

    // Takes the undo and redo keys of the window.
    explicit ScoreHistory(QWidget *window);
    ~ScoreHistory() override;

    // Makes the command's change and keeps it as the newest step, in place of whatever there
    // was to redo. A command that changes nothing is dropped.
    void push(ScoreCommand *command);
    void undo();
    void redo();

    // Steps kept, undone ones included.
    int steps() const { return int(commands.size()); }
    // Text held for undo and redo, in bytes.
    qint64 keptBytes() const { return bytes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the redo keys in the field redo its own typing rather than a step: the field's
    // own undo is newer than any step's.
    bool fieldRedoesFirst(const TypedField *field) const;
    void fieldUndo(TypedField *field);
    void fieldRedo(TypedField *field);
    // Drops the newest undo of the owner (null: a step's), which a redo has just taken back.
    void takeNewestUndone(const TypedField *owner);
    void forgetUndone(const TypedField *field);

    void dropNewest();
    void dropOldest();
    void updateActions();

    // Oldest first; the first `done` can be undone, the rest redone.
    std::deque<std::unique_ptr<ScoreCommand>> commands;
    std::size_t done = 0;
    // The undos that redo can still take back, oldest first: a step's (null) or a field's own.
    // Redo takes back the newest, the board's or the field's.
    std::vector<const TypedField *> undone;
    qint64 bytes = 0;
    QAction *undoAction;
    QAction *redoAction;
};

#endif // SCOREHISTORY_H
