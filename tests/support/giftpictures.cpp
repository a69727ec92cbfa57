/*
 * Checks displayed gift pictures by building the expected pixels from the picture files and
 * comparing them with the labels' pixmaps.
 */
#include "giftpictures.h"

#include "boarddriver.h"
#include "catalogue.h"
#include "qlabelex.h"
#include "sidegift.h"

#include <QLabel>
#include <QPixmap>
#include <QtTest>

namespace GiftPictures {

QImage pixelsOf(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1);
    return image;
}

QImage expected(const QString &path, const QSize &label, qreal scale)
{
    // The size is rounded to whole pixels: 75 at scale 1.5 becomes 113. Passing through QPixmap
    // gives the result the same format conversion as a displayed picture.
    return QPixmap::fromImage(
               QImage(path).scaled(label * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .toImage();
}

void verifySides(const BoardDriver &board, qreal scale)
{
    for (int side : {LeftSide, RightSide}) {
        const QPixmap shown = board.giftPicture(side)->pixmap(Qt::ReturnByValue);
        // A failed QCOMPARE returns from this function only: later pictures go unchecked, but the
        // caller runs on.
        QCOMPARE(shown.devicePixelRatio(), scale);
        QCOMPARE(pixelsOf(shown),
                 expected(giftPathFromName(board.giftName(side)->text()), QSize(75, 75), scale));
    }
}

void verifyChooser(const BoardDriver &board, qreal scale)
{
    for (int k = 0; k < giftCount; ++k) {
        const QPixmap shown = board.giftLabel(k)->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.devicePixelRatio(), scale);
        QCOMPARE(pixelsOf(shown), expected(Catalogue::gift(k).path, QSize(50, 50), scale));
    }
}

} // namespace GiftPictures
