#ifndef CATALOGUE_H
#define CATALOGUE_H

#include "giftcatalogue.h"

#include <QString>

// The program's gift catalogue: the one list of gifts that the tests and benchmarks go by. The
// chooser shows entry k in its label numbered 101 + k.
namespace Catalogue {

const GiftCatalogue &gifts();
const GiftRecord &gift(int index);
// The index of the gift of that name, or -1 where the catalogue has none.
int indexOf(const QString &name);
// The object name of the chooser's label for entry index.
QString labelName(int index);

} // namespace Catalogue

#endif // CATALOGUE_H
