#ifndef SIDEGIFT_H
#define SIDEGIFT_H

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The rich-text tool tip over a side's gift name and notes, for the gift of the given name.
QString giftToolTip(const QString &name);

// A gift a side shows when the scoreboard opens: the path of its picture and its price.
struct StartingGift
{
    QString path;
    int price;
};

// The left side's starting gift, then the right side's. Showing them is no step of the history.
inline const StartingGift startingGifts[2] = {
    {QStringLiteral(":/图片/爱心火箭.png"), 18888},
    {QStringLiteral(":/图片/游艇.png"), 6999},
};

// The widgets that show one side's gift: its picture, its name, its unit price, and the notes
// over the picture, which carry the name's tool tip.
struct SideGift
{
    QLabel *picture;
    QLabel *name;
    QLineEdit *price;
    QPlainTextEdit *notes;

    // The path of the gift shown, as the name stands for it.
    QString path() const;
    // Shows the gift of the given path with the given price text.
    void show(const QString &path, const QString &priceText) const;
    // Shows the gift of the given path and leaves the price as it is.
    void showGift(const QString &path) const;
    // Makes the picture again, for the pixel ratio the window is drawn at now.
    void remakePicture() const;

private:
    void showPicture(const QString &path) const;
};

#endif // SIDEGIFT_H
