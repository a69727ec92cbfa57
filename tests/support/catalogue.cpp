/*
 * Fills the gift catalogue once, on first use, and answers lookups by index or name from that one
 * shared copy.
 */
#include "catalogue.h"

namespace Catalogue {

const GiftCatalogue &gifts()
{
    static const GiftCatalogue filled = [] {
        GiftCatalogue catalogue;
        fillGiftCatalogue(catalogue);
        return catalogue;
    }();
    return filled;
}

const GiftRecord &gift(int index)
{
    return gifts().at(std::size_t(index));
}

int indexOf(const QString &name)
{
    for (int k = 0; k < giftCount; ++k) {
        // The comparison is exact, and the first match wins.
        if (gifts()[std::size_t(k)].name == name)
            return k;
    }
    return -1;
}

QString labelName(int index)
{
    return QStringLiteral("labelEx_%1").arg(101 + index);
}

} // namespace Catalogue
