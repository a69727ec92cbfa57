#include "scorecommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

namespace {

QString textOf(const QWidget *field)
{
    if (const auto *label = qobject_cast<const QLabel *>(field))
        return label->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    return static_cast<const QPlainTextEdit *>(field)->toPlainText();
}

// Setting a line edit's or an editor's text also drops the field's own undo history, which
// would otherwise keep an erased text for good.
void setTextOf(QWidget *field, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(field))
        label->setText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit *>(field)->setPlainText(text);
}

// Undo and redo set a field the operator types into only while it still shows what the step
// left there: whatever was typed since stays. Labels follow the steps alone.
void setBack(QWidget *field, const QString &shown, const QString &text)
{
    if (qobject_cast<QLabel *>(field) || textOf(field) == shown)
        setTextOf(field, text);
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
    QString before = textOf(field);
    if (before == after)
        return;
    changes.append({field, kept(std::move(before)), kept(after)});
    setObsolete(false);
}

void TextsCommand::undo()
{
    for (auto change = changes.crbegin(); change != changes.crend(); ++change)
        setBack(change->field, change->after, change->before);
}

void TextsCommand::redo()
{
    for (const Change &change : qAsConst(changes))
        setBack(change.field, change.before, change.after);
}

PickCommand::PickCommand(const SideGift &side, const QString &path, const QString &priceText)
    : side(side)
    , pathBefore(kept(side.path()))
    , priceBefore(kept(side.price->text()))
    , pathAfter(kept(path))
    , priceAfter(kept(priceText))
{
    // The gift shown picked again at its price.
    setObsolete(pathBefore == pathAfter && priceBefore == priceAfter);
}

// The gift follows the steps alone; the price is a field the operator types into.
void PickCommand::undo()
{
    side.showGift(pathBefore);
    setBack(side.price, priceAfter, priceBefore);
}

void PickCommand::redo()
{
    side.showGift(pathAfter);
    setBack(side.price, priceBefore, priceAfter);
}
