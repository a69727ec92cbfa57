#ifndef GIFTPICTURES_H
#define GIFTPICTURES_H

#include <QImage>

class BoardDriver;
class QPixmap;
class QSize;
class QString;

// The gift pictures as the board and the chooser show them, against the catalogue's pictures
// scaled for a screen of a given scale: made at that ratio, with the same pixels.
namespace GiftPictures {

// The pixels alone; the ratio is checked on its own.
QImage pixelsOf(const QPixmap &pixmap);
// The pixels of the picture at path, scaled for a label of the given size on a screen of the
// given scale.
QImage expected(const QString &path, const QSize &label, qreal scale);
// Both sides' pictures (75 x 75) and the chooser's 47 (50 x 50); a difference fails the test
// function that calls them.
void verifySides(const BoardDriver &board, qreal scale);
void verifyChooser(const BoardDriver &board, qreal scale);

} // namespace GiftPictures

#endif // GIFTPICTURES_H
