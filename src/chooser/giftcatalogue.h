#ifndef GIFTCATALOGUE_H
#define GIFTCATALOGUE_H

#include <QString>

#include <array>

class QImage;
class QPixmap;
class QSize;

// One gift of the fixed catalogue. Outside the chooser a gift travels as path and price only;
// the name is always cut out of the path.
struct GiftRecord
{
    QString name;
    QString path;
    qint32 price = 0;
};

constexpr int giftCount = 47;
using GiftCatalogue = std::array<GiftRecord, giftCount>;

// ":/图片/<name>.png" -> "<name>": drops 5 leading and 4 trailing UTF-16 units.
QString giftNameFromPath(const QString &path);

// "<name>" -> ":/图片/<name>.png", the path of the picture that a shown gift name stands for.
QString giftPathFromName(const QString &name);

// A gift's picture scaled to a label of the given size on a screen of the given pixel ratio: as
// many pixels as the screen has behind the label, so that it is sharp and no larger than needed.
QPixmap giftPicture(const QString &path, const QSize &size, qreal ratio);

// The picture for an image that giftImage() made for the given ratio.
QPixmap giftPicture(QImage image, qreal ratio);

// The same picture as an image, which any thread can make.
QImage giftImage(const QString &path, const QSize &size, qreal ratio);

// Fills paths and prices in catalogue order, then the names from the paths.
void fillGiftCatalogue(GiftCatalogue &gifts);

#endif // GIFTCATALOGUE_H
