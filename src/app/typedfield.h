#ifndef TYPEDFIELD_H
#define TYPEDFIELD_H

#include <QObject>
#include <QString>

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A text field the operator types into (a host name, the notes, a price), as the score's steps
// see it: has the operator changed it since a step last set it? Every change of its text that no
// step makes (typed, pasted, deleted, undone in the field itself, committed by an input method)
// takes the field to a new revision, whatever the text then reads. A step records the revision it
// leaves the field at, and its undo takes the field back to the revision it found. While an input
// method is composing in the field the operator is typing there, so the field is at no revision a
// step knows. Attached to the field, which owns it.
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
    // A revision this field has not been at yet, for a step that is about to set it.
    Revision newRevision() { return ++latest; }
    // Sets the text as a step does, which leaves the field at the given revision.
    void setText(const QString &text, Revision revision);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypedField(QWidget *field, QLineEdit *line, QPlainTextEdit *editor);
    void edited();

    QWidget *field;
    QLineEdit *line;
    QPlainTextEdit *editor;
    Revision current = 0;
    Revision latest = 0;
    bool ignoreChanges = false;
    bool composing = false;
};

#endif // TYPEDFIELD_H
