#include "textfitting.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <algorithm>

namespace {

// The pixels kept clear on each side of a text: the measure can be a pixel short of the ink that
// hinting and a scaled screen draw. The same for deciding whether a text fits and for drawing the
// text that does not, so that no text comes closer to the edge than this.
constexpr int clearance = 1;

// The width a text needs to be drawn unclipped: its advance, widened on both sides by the ink
// that a glyph draws beyond it, since a centred text overhangs on both.
qreal neededWidth(const QFont &font, const QPaintDevice *device, const QString &text)
{
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qreal advance = metrics.horizontalAdvance(line);
        const QRectF ink = metrics.boundingRect(line);
        const qreal overhang = std::max({qreal(0), -ink.left(), ink.right() - advance});
        widest = std::max(widest, advance + 2 * overhang);
    }
    return widest;
}

// The label's frame, as QFrame draws it before QLabel draws the text.
void drawFrame(QPainter *painter, const QLabel *label)
{
    QStyleOptionFrame option;
    option.initFrom(label);
    const int shape = label->frameStyle() & QFrame::Shape_Mask;
    const int shadow = label->frameStyle() & QFrame::Shadow_Mask;
    option.frameShape = QFrame::Shape(int(option.frameShape) | shape);
    option.rect = label->frameRect();
    switch (shape) {
    case QFrame::Box:
    case QFrame::HLine:
    case QFrame::VLine:
    case QFrame::StyledPanel:
    case QFrame::Panel:
        option.lineWidth = label->lineWidth();
        option.midLineWidth = label->midLineWidth();
        break;
    default:
        option.lineWidth = label->frameWidth();
        break;
    }
    if (shadow == QFrame::Sunken)
        option.state |= QStyle::State_Sunken;
    else if (shadow == QFrame::Raised)
        option.state |= QStyle::State_Raised;
    label->style()->drawControl(QStyle::CE_ShapedFrame, &option, painter, label);
}

} // namespace

TextFitting::TextFitting(QLabel *label)
    : QObject(label)
    , label(label)
{
    label->installEventFilter(this);
}

TextFitting *TextFitting::attach(QLabel *label)
{
    if (TextFitting *attached = of(label))
        return attached;
    return new TextFitting(label);
}

TextFitting *TextFitting::of(const QLabel *label)
{
    return label->findChild<TextFitting *>(QString(), Qt::FindDirectChildrenOnly);
}

QFont TextFitting::shownFont() const
{
    const QFont own = label->font();
    if (!fittable())
        return own;
    const QString text = label->text();
    const int room = textRect().width() - 2 * clearance;
    const qreal ratio = label->devicePixelRatioF();
    const int dpi = label->logicalDpiY();
    if (text != last.text || own != last.font || room != last.room || ratio != last.ratio ||
        dpi != last.dpi)
        last = {text, own, room, ratio, dpi, fitted(text, own, room)};
    return last.shown;
}

// The label's own font if the text fits the room, else the largest smaller size of it found that
// does.
QFont TextFitting::fitted(const QString &text, const QFont &own, int room) const
{
    const qreal needed = neededWidth(own, label, text);
    if (needed <= room)
        return own;
    // The first guess shrinks in proportion; step down from it until the text really fits.
    const qreal ownSize = own.pointSizeF() > 0 ? own.pointSizeF() : QFontInfo(own).pointSizeF();
    QFont smaller = own;
    qreal size = ownSize * room / needed;
    for (int tries = 0; tries < 40 && size > 1; ++tries, size *= 0.97) {
        smaller.setPointSizeF(size);
        if (neededWidth(smaller, label, text) <= room)
            break;
    }
    return smaller;
}

bool TextFitting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label && event->type() == QEvent::Paint) {
        const QFont shown = shownFont();
        if (shown != label->font()) {
            paint(shown);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// What QLabel draws for a plain text, in the smaller font. The palette already holds the style
// sheet's colours: the style sets them on the label when it polishes it.
void TextFitting::paint(const QFont &shown) const
{
    QPainter painter(label);
    drawFrame(&painter, label);
    painter.setFont(shown);
    QStyleOption option;
    option.initFrom(label);
    const bool rightToLeft = label->text().isRightToLeft();
    const int flags = int(QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight,
                                                  label->alignment())) |
        (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    label->style()->drawItemText(&painter, textRect(), flags, option.palette, label->isEnabled(),
                                 label->text(), label->foregroundRole());
}

// Only a plain, unwrapped, unselectable text without a buddy's mnemonic is drawn by QLabel in a
// way that is redrawn here; anything else is left to QLabel as it is.
bool TextFitting::fittable() const
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || label->buddy())
        return false;
    if (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        return false;
    return label->textFormat() == Qt::PlainText ||
        (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
}

// Where QLabel lays out its text: the contents less the margin, and less the indent on the side
// the text is aligned to.
QRect TextFitting::textRect() const
{
    const int margin = label->margin();
    QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(
        label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, label->alignment());
    int inset = label->indent();
    if (inset < 0 && label->frameWidth())
        inset = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (inset > 0) {
        if (align & Qt::AlignLeft)
            box.setLeft(box.left() + inset);
        if (align & Qt::AlignRight)
            box.setRight(box.right() - inset);
        if (align & Qt::AlignTop)
            box.setTop(box.top() + inset);
        if (align & Qt::AlignBottom)
            box.setBottom(box.bottom() - inset);
    }
    return box;
}
