#ifndef SCORECOMMANDS_H
#define SCORECOMMANDS_H

#include "sidegift.h"
#include "typedfield.h"

#include <QString>
#include <QUndoCommand>
#include <QVector>

#include <initializer_list>

class QWidget;

// One operator action on the score as a step of its history. A command holds only what its
// action changes, as it was and as it becomes; redo() makes the change and undo() takes it back.
// A field the operator types into (a name, the notes, a price) is set only while the operator has
// left it as the step found or left it (TypedField), so that neither undo nor redo overwrites
// what was typed since. A command that would change nothing is obsolete and is not kept.
class ScoreCommand : public QUndoCommand
{
public:
    // The text the command keeps, in bytes: what the history's byte bound counts.
    qint64 keptBytes() const { return bytes; }

protected:
    ScoreCommand() = default;
    // A text to keep, no larger than it needs to be, and counted.
    QString kept(QString text);

private:
    qint64 bytes = 0;
};

// Texts of the board that one click changes: a preset or step button's count and the difference
// it shows, or what a reset erases. The fields are labels and typed fields (TypedField).
class TextsCommand : public ScoreCommand
{
public:
    TextsCommand();
    // The click empties the given fields.
    static TextsCommand *erasing(std::initializer_list<QWidget *> fields);

    // The click sets the field to the given text; a field that already shows it is left out.
    void change(QWidget *field, const QString &after);

    void undo() override;
    void redo() override;

private:
    struct Change
    {
        QWidget *field;
        QString before;
        QString after;
        // Of a typed field: the revision the step found, and the one it leaves.
        TypedField::Revision revisionBefore;
        TypedField::Revision revisionAfter;
    };
    QVector<Change> changes;
};

// A gift picked for a side: the side's gift, as the path of its picture, and the text of its
// price field, as they were and as the pick makes them. Picture, name and tool tips follow from
// the path.
class PickCommand : public ScoreCommand
{
public:
    PickCommand(const SideGift &side, const QString &path, const QString &priceText);

    void undo() override;
    void redo() override;

private:
    SideGift side;
    QString pathBefore;
    QString priceBefore;
    QString pathAfter;
    QString priceAfter;
    TypedField::Revision priceRevisionBefore = 0;
    TypedField::Revision priceRevisionAfter = 0;
};

#endif // SCORECOMMANDS_H
