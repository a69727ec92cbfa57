#ifndef SCOREHISTORY_H
#define SCOREHISTORY_H

#include <QObject>
#include <QVariant>
#include <QVector>

class QAction;
class QEvent;
class QUndoStack;
class QWidget;

// Undo and redo of the scoreboard's steps (button clicks, resets, gift picks) with Ctrl+Z,
// Ctrl+Y and Ctrl+Shift+Z anywhere in the window. A step keeps the values before and after of
// only the fields it changed, so undoing it leaves alone whatever was typed since. Bounded in
// steps and in the bytes of the values kept; the oldest steps go first.
class ScoreHistory : public QObject
{
    Q_OBJECT

public:
    // One value of the score: a property of a widget ("text", "plainText", "pixmap", "toolTip").
    struct Field
    {
        QWidget *widget;
        const char *property;
    };

    // Everything the window changes while a Step lives is one step of the history. Steps
    // opened inside another step are part of it.
    class Step
    {
    public:
        explicit Step(ScoreHistory &history);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        ScoreHistory &history;
    };

    static constexpr int stepLimit = 200;
    static constexpr qint64 byteLimit = qint64(4) * 1024 * 1024;

    // Takes the keys of the window and watches the given fields of it.
    ScoreHistory(QWidget *window, QVector<Field> fields);

    const QUndoStack &stack() const { return *undoStack; }
    // Text and pictures held for undo and redo, in bytes.
    qint64 keptBytes() const { return bytes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool fieldCanUndo(const QObject *field);
    static bool fieldCanRedo(const QObject *field);

    void begin();
    void end();
    void keepWithinByteLimit();

    QVector<Field> fields;
    QVector<QVariant> before;
    int depth = 0;
    qint64 bytes = 0;
    QUndoStack *undoStack;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
};

#endif // SCOREHISTORY_H
