#include "scorehistory.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSharedPointer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>

#include <utility>

namespace {

struct Change
{
    ScoreHistory::Field field;
    QVariant before;
    QVariant after;
};

// A pasted name comes in a block about twice its size; the history keeps a copy of its own size.
QVariant compact(QVariant value)
{
    if (value.userType() == QMetaType::QString) {
        QString text = value.toString();
        if (text.capacity() > text.size()) {
            value.clear();
            text.squeeze();
            value = text;
        }
    }
    return value;
}

qint64 bytesOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QPixmap) {
        const auto pixmap = value.value<QPixmap>();
        return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
    }
    return qint64(qMax(0, value.toString().capacity())) * qint64(sizeof(QChar));
}

// A gift picked again is scaled into a new pixmap of the same picture, which is no change.
bool same(const QVariant &a, const QVariant &b)
{
    if (a.userType() == QMetaType::QPixmap && b.userType() == QMetaType::QPixmap) {
        const auto x = a.value<QPixmap>();
        const auto y = b.value<QPixmap>();
        return x.cacheKey() == y.cacheKey() || x.toImage() == y.toImage();
    }
    return a == b;
}

struct StepRecord
{
    QVector<Change> changes;
    qint64 bytes = 0;
};

// Shares its record, so that the steps kept under the byte limit can be pushed anew.
class StepCommand : public QUndoCommand
{
public:
    explicit StepCommand(QSharedPointer<const StepRecord> record)
        : stepRecord(std::move(record))
    {
    }

    void undo() override { apply(&Change::before); }

    void redo() override
    {
        // The window has made the change itself by the time the step is pushed.
        if (std::exchange(pushed, true))
            apply(&Change::after);
    }

    const QSharedPointer<const StepRecord> &record() const { return stepRecord; }

private:
    void apply(QVariant Change::*value) const
    {
        for (const Change &change : stepRecord->changes)
            change.field.widget->setProperty(change.field.property, change.*value);
    }

    QSharedPointer<const StepRecord> stepRecord;
    bool pushed = false;
};

const StepCommand *commandAt(const QUndoStack &stack, int index)
{
    return static_cast<const StepCommand *>(stack.command(index));
}

} // namespace

ScoreHistory::Step::Step(ScoreHistory &history)
    : history(history)
{
    history.begin();
}

ScoreHistory::Step::~Step()
{
    history.end();
}

ScoreHistory::ScoreHistory(QWidget *window, QVector<Field> fields)
    : QObject(window)
    , fields(std::move(fields))
    , undoStack(new QUndoStack(this))
{
    undoStack->setUndoLimit(stepLimit);
    // Actions of the window and of no menu: their keys work wherever the focus is in the window.
    undoAction = undoStack->createUndoAction(this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
    redoAction = undoStack->createRedoAction(this);
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL + Qt::Key_Y), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)});
    window->addAction(undoAction);
    window->addAction(redoAction);

    const QList<QLineEdit *> lines = window->findChildren<QLineEdit *>();
    for (QLineEdit *line : lines)
        line->installEventFilter(this);
    const QList<QPlainTextEdit *> editors = window->findChildren<QPlainTextEdit *>();
    for (QPlainTextEdit *editor : editors)
        editor->installEventFilter(this);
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

void ScoreHistory::begin()
{
    if (depth++ > 0)
        return;
    before.reserve(fields.size());
    for (const Field &field : qAsConst(fields))
        before << field.widget->property(field.property);
}

void ScoreHistory::end()
{
    if (--depth > 0)
        return;
    auto record = QSharedPointer<StepRecord>::create();
    for (int i = 0; i < fields.size(); ++i) {
        const Field &field = fields.at(i);
        QVariant after = field.widget->property(field.property);
        if (!same(before.at(i), after)) {
            Change change {field, compact(before.at(i)), compact(std::move(after))};
            record->bytes += bytesOf(change.before) + bytesOf(change.after);
            record->changes.append(std::move(change));
        }
    }
    before.clear();
    if (record->changes.isEmpty())
        return;
    undoStack->push(new StepCommand(std::move(record)));
    keepWithinByteLimit();
}

void ScoreHistory::keepWithinByteLimit()
{
    // The newest steps that fit. A push has just dropped every step there was to redo.
    qint64 kept = 0;
    int first = undoStack->count();
    while (first > 0) {
        const qint64 size = commandAt(*undoStack, first - 1)->record()->bytes;
        if (kept + size > byteLimit)
            break;
        kept += size;
        --first;
    }
    bytes = kept;
    if (first == 0)
        return;

    // QUndoStack drops its oldest commands only for its step limit, so the steps that fit are
    // pushed anew; they share their records with the commands that go.
    QVector<QSharedPointer<const StepRecord>> fit;
    for (int i = first; i < undoStack->count(); ++i)
        fit.append(commandAt(*undoStack, i)->record());
    undoStack->clear();
    for (const QSharedPointer<const StepRecord> &record : qAsConst(fit))
        undoStack->push(new StepCommand(record));
}
