#ifndef TYPEDFIELD_H
#define TYPEDFIELD_H

#include <QObject>
#include <QString>
#include <QVector>

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A text field the operator types into (a host name, the notes, a price), as the score's steps
// see it. A step that sets the field leaves it at a new revision, and the field's own undo
// history starts there: the field is at that revision exactly while its own history has nothing
// left to undo, that is, until the operator changes it and again once Ctrl+Z in the field has
// taken every change back. Any other text is the operator's, at a revision of its own, whatever
// it reads. A change is what the field's text and history did, compared before and after; an
// input method's composition alone changes neither, but while it is under way the operator is
// typing there, so the field is at no revision a step knows. Attached to the field, which owns it.
class TypedField : public QObject
{
    Q_OBJECT

public:
    using Revision = quint64;

    static TypedField *attach(QLineEdit *field);
    static TypedField *attach(QPlainTextEdit *field);
    // The one attached to the widget; null for a widget nobody types into, such as a label.
    static TypedField *of(const QWidget *widget);

    QString text() const;
    Revision revision() const { return current; }
    // The field shows that revision, and no input method is composing in it.
    bool isAt(Revision revision) const { return !composing && current == revision; }
    bool isComposing() const { return composing; }
    // A revision this field has not been at yet, for a step that is about to set it.
    Revision newRevision() { return ++latest; }
    // Sets the text as a step does, which leaves the field at the given revision with nothing of
    // its own to undo. A step that sets the field for the first time, to a revision it has never
    // been at, is a new change and drops what the field's own redo had left. A step's undo or redo
    // keeps it: the field's redo brings it back once a step has set the field to the revision it
    // was kept at.
    void setText(const QString &text, Revision revision);
    // Ends a composition under way as its commit does: what it shows becomes typed text, once.
    void commitComposition();

    // The field's own undo history, whatever kind of field it is.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

signals:
    // What the field's own redo could take back is gone: the operator typed, or a new step set it.
    void redoDropped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What one redo of the field's own changes: the characters it replaces and what it puts there.
    struct Edit
    {
        int position;
        int removed;
        QString inserted;
    };

    TypedField(QWidget *field, QLineEdit *line, QPlainTextEdit *editor);
    void changed();
    static Edit editBetween(const QString &before, const QString &after);
    void keepRedo();
    void restoreRedo();
    void dropKeptRedo();
    // Makes the edit as one change of the field's own undo history.
    void apply(const Edit &edit);

    QWidget *field;
    QLineEdit *line;
    QPlainTextEdit *editor;
    // Where the field's own undo history starts: the revision the last step set.
    Revision base = 0;
    Revision current = 0;
    Revision latest = 0;
    // The newest revision the field has been at.
    Revision reached = 0;
    // What the field's own redo had left when a step took it away from keptAt (0: nothing).
    Revision keptAt = 0;
    QVector<Edit> keptRedo;
    // The text and whether it could be undone and redone, after the last change.
    QString seen;
    bool seenUndoable = false;
    bool seenRedoable = false;
    bool ignoreChanges = false;
    bool composing = false;
    QString preedit;
};

#endif // TYPEDFIELD_H
