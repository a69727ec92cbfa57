#ifndef FITTINGLABEL_H
#define FITTINGLABEL_H

#include <QFont>
#include <QLabel>

class QPaintEvent;

// A label whose plain text always reads whole in the label's fixed box: a text wider than the box
// is drawn in a smaller size of the label's own font, in the same place, alignment and colours,
// until it fits. A text that fits is drawn by QLabel, exactly as before. A count or a gift name
// cut at both ends would read as another one.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittingLabel(QWidget *parent = nullptr);
    ~FittingLabel() override;

    // The font the text is drawn in: the label's own, or a smaller size of it.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fittable() const;
    QRect textRect() const;
};

#endif // FITTINGLABEL_H
