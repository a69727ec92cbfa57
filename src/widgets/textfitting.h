#ifndef TEXTFITTING_H
#define TEXTFITTING_H

#include <QFont>
#include <QObject>

class QEvent;
class QLabel;
class QRect;

// Keeps a label's plain text whole in the label's fixed box: a count or a gift name cut at both
// ends would read as another one. A text that comes within a pixel of either side of the box is
// drawn, for the label's paint event, in a smaller size of the label's own font, in the same
// place, alignment and colours; any other text, and everything else about the label, is left to
// QLabel. The font is worked out again only when the text, the label's font, the room for the text
// or the screen it is measured for has changed, not on every paint. Attached to a label, which
// owns it.
class TextFitting : public QObject
{
    Q_OBJECT

public:
    static TextFitting *attach(QLabel *label);
    // The fitting attached to the label, or null.
    static TextFitting *of(const QLabel *label);

    // The font the text is drawn in: the label's own, or a smaller size of it.
    QFont shownFont() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TextFitting(QLabel *label);

    // What the fitted font was last worked out for, and the font.
    struct Fitted
    {
        QString text;
        QFont font;
        int room = -1;
        qreal ratio = 0;
        int dpi = 0;
        QFont shown;
    };

    QFont fitted(const QString &text, const QFont &own, int room) const;
    bool fittable() const;
    QRect textRect() const;
    void paint(const QFont &shown) const;

    QLabel *label;
    mutable Fitted last;
};

#endif // TEXTFITTING_H
