#include "scorecommands.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

// A step made while an input method composes in a field it sets takes the composition as
// committed, as a click on a button commits it, so that every undo and redo of the step finds the
// field as the step left it.
void commitComposition(QWidget *field)
{
    if (TypedField *typed = TypedField::of(field))
        typed->commitComposition();
}

// A field is a label or a typed field.
QString textOf(const QWidget *field)
{
    if (const TypedField *typed = TypedField::of(field))
        return typed->text();
    return static_cast<const QLabel *>(field)->text();
}

// Labels follow the steps alone. A typed field is set only while the operator has left it at the
// revision the step expects, from which it goes to the one the step gives it: whatever was typed
// since stays.
void setField(QWidget *field, const QString &text, TypedField::Revision from,
              TypedField::Revision to)
{
    if (TypedField *typed = TypedField::of(field)) {
        if (typed->isAt(from))
            typed->setText(text, to);
    } else {
        static_cast<QLabel *>(field)->setText(text);
    }
}

} // namespace

QString ScoreCommand::kept(QString text)
{
    // A pasted text comes in a block about twice its size.
    if (text.capacity() > text.size())
        text.squeeze();
    bytes += qint64(text.capacity()) * qint64(sizeof(QChar));
    return text;
}

TextsCommand::TextsCommand()
{
    setObsolete(true);
}

TextsCommand *TextsCommand::erasing(std::initializer_list<QWidget *> fields)
{
    auto *command = new TextsCommand;
    for (QWidget *field : fields)
        command->change(field, QString());
    return command;
}

void TextsCommand::change(QWidget *field, const QString &after)
{
    commitComposition(field);
    QString before = textOf(field);
    if (before == after)
        return;
    TypedField::Revision revisionBefore = 0;
    TypedField::Revision revisionAfter = 0;
    if (TypedField *typed = TypedField::of(field)) {
        revisionBefore = typed->revision();
        revisionAfter = typed->newRevision();
    }
    changes.append({field, kept(std::move(before)), kept(after), revisionBefore, revisionAfter});
    setObsolete(false);
}

void TextsCommand::undo()
{
    for (auto change = changes.crbegin(); change != changes.crend(); ++change)
        setField(change->field, change->before, change->revisionAfter, change->revisionBefore);
}

void TextsCommand::redo()
{
    for (const Change &change : qAsConst(changes))
        setField(change.field, change.after, change.revisionBefore, change.revisionAfter);
}

PickCommand::PickCommand(const SideGift &side, const QString &path, const QString &priceText)
    : side(side)
    , pathBefore(kept(side.path()))
    , pathAfter(kept(path))
    , priceAfter(kept(priceText))
{
    commitComposition(side.price);
    priceBefore = kept(textOf(side.price));
    TypedField *price = TypedField::of(side.price);
    priceRevisionBefore = price->revision();
    priceRevisionAfter = price->newRevision();
    // The gift shown picked again at its price.
    setObsolete(pathBefore == pathAfter && priceBefore == priceAfter);
}

// The gift follows the steps alone; the price is a field the operator types into.
void PickCommand::undo()
{
    side.showGift(pathBefore);
    setField(side.price, priceBefore, priceRevisionAfter, priceRevisionBefore);
}

void PickCommand::redo()
{
    side.showGift(pathAfter);
    setField(side.price, priceAfter, priceRevisionBefore, priceRevisionAfter);
}
