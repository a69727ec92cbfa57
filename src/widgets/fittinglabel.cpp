#include "fittinglabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>

namespace {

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

} // namespace

FittingLabel::FittingLabel(QWidget *parent)
    : QLabel(parent)
{
}

FittingLabel::~FittingLabel() = default;

QFont FittingLabel::shownFont() const
{
    const QFont own = font();
    if (!fittable())
        return own;
    const qreal needed = neededWidth(own, this, text());
    if (needed <= textRect().width())
        return own;
    // A pixel kept clear on each side: the measure can be a pixel short of the ink that hinting
    // and a scaled screen draw. The first guess shrinks in proportion; step down from it until
    // the text really fits.
    const qreal room = textRect().width() - 2;
    const qreal ownSize = own.pointSizeF() > 0 ? own.pointSizeF() : QFontInfo(own).pointSizeF();
    QFont smaller = own;
    qreal size = ownSize * room / needed;
    for (int tries = 0; tries < 40 && size > 1; ++tries, size *= 0.97) {
        smaller.setPointSizeF(size);
        if (neededWidth(smaller, this, text()) <= room)
            break;
    }
    return smaller;
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    const QFont shown = shownFont();
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    // What QLabel draws for a plain text, in the smaller font. The palette already holds the
    // style sheet's colours: the style sets them on the label when it polishes it.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(shown);
    QStyleOption option;
    option.initFrom(this);
    const bool rightToLeft = text().isRightToLeft();
    const int flags =
        int(QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment())) |
        (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, textRect(), flags, option.palette, isEnabled(), text(),
                          foregroundRole());
}

// Only a plain, unwrapped, unselectable text without a buddy's mnemonic is drawn by QLabel in a
// way that is redrawn here; anything else is left to QLabel as it is.
bool FittingLabel::fittable() const
{
    if (text().isEmpty() || wordWrap() || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        return false;
    return textFormat() == Qt::PlainText ||
        (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

// Where QLabel lays out its text: the contents less the margin, and less the indent on the side
// the text is aligned to.
QRect FittingLabel::textRect() const
{
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int inset = indent();
    if (inset < 0 && frameWidth())
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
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
