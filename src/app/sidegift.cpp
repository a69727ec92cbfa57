/*
 * Fills one side's widgets from a gift's path and reads the path back from the name label, as no
 * path is stored here.
 */
#include "sidegift.h"

#include "giftcatalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

QString giftToolTip(const QString &name)
{
    return QStringLiteral("<font color='red'>礼物图片：") + name +
        QStringLiteral("</font></p><font color='blue'>==================</p>"
                       "右击礼物名称或礼物图片均可更换礼物哦~</font>");
}

QString SideGift::path() const
{
    return giftPathFromName(name->text());
}

void SideGift::show(const QString &path, const QString &priceText) const
{
    showGift(path);
    price->setText(priceText);
}

void SideGift::showGift(const QString &path) const
{
    showPicture(path);
    name->setText(giftNameFromPath(path));
    // Built from the label's text, so the name has to be set first; the notes then copy the
    // finished tip.
    name->setToolTip(giftToolTip(name->text()));
    notes->setToolTip(name->toolTip());
}

void SideGift::remakePicture() const
{
    showPicture(path());
}

void SideGift::showPicture(const QString &path) const
{
    picture->setPixmap(giftPicture(path, picture->size(), picture->devicePixelRatioF()));
}
