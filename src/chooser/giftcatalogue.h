#ifndef GIFTCATALOGUE_H
#define GIFTCATALOGUE_H

#include <QString>

#include <array>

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

// Fills paths and prices in catalogue order, then the names from the paths.
void fillGiftCatalogue(GiftCatalogue &gifts);

#endif // GIFTCATALOGUE_H
