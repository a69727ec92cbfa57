#include "giftcatalogue.h"

#include <QImage>
#include <QPixmap>

#include <utility>

namespace {

struct CatalogueEntry
{
    const char *path; // UTF-8
    qint32 price; // 陌币
};

// Entry k is shown by the chooser label numbered 101 + k.
// clang-format off
constexpr CatalogueEntry catalogue[giftCount] = {
    {":/图片/玫瑰.png", 1},
    {":/图片/棒棒糖.png", 9},
    {":/图片/金话筒.png", 99},
    {":/图片/暖暖.png", 199},
    {":/图片/告白气球.png", 520},
    {":/图片/跑车.png", 999},
    {":/图片/游艇.png", 6999},
    {":/图片/爱心火箭.png", 18888},
    {":/图片/黑桃酒.png", 19},
    {":/图片/眼镜.png", 199},
    {":/图片/干杯.png", 999},
    {":/图片/闪耀灯球.png", 1999},
    {":/图片/掌声.png", 1},
    {":/图片/666.png", 6},
    {":/图片/么么哒.png", 19},
    {":/图片/猪猪喷雾.png", 99},
    {":/图片/FreeStyle.png", 199},
    {":/图片/冰雪皇冠.png", 520},
    {":/图片/雪人.png", 999},
    {":/图片/带你去滑雪.png", 1999},
    {":/图片/打企鹅.png", 99},
    {":/图片/打企鹅10连击.png", 999},
    {":/图片/小黄鸭.png", 999},
    {":/图片/机器人.png", 999},
    {":/图片/饭团.png", 99},
    {":/图片/爱心煎蛋.png", 520},
    {":/图片/回转寿司.png", 1999},
    {":/图片/海鲜盛宴.png", 3999},
    {":/图片/爱心接力.png", 9},
    {":/图片/接水挑战.png", 99},
    {":/图片/告白口令.png", 299},
    {":/图片/爱神比心.png", 520},
    {":/图片/去污皂.png", 9},
    {":/图片/玉米.png", 99},
    {":/图片/瞌睡虫.png", 99},
    {":/图片/我爱你.png", 520},
    {":/图片/守护之心.png", 520},
    {":/图片/奖杯.png", 999},
    {":/图片/拿去花吧.png", 999},
    {":/图片/排面.png", 6666},
    {":/图片/幸运草.png", 9999},
    {":/图片/戳戳脸.png", 199},
    {":/图片/入团卡.png", 10},
    {":/图片/补给包.png", 5000},
    {":/图片/大炮.png", 5000},
    {":/图片/战斗口粮.png", 1},
    {":/图片/火药.png", 1},
};
// clang-format on

} // namespace

QString giftNameFromPath(const QString &path)
{
    return path.mid(5, path.length() - 9);
}

QString giftPathFromName(const QString &name)
{
    return QStringLiteral(":/图片/") + name + QStringLiteral(".png");
}

// Decoded as an image rather than a pixmap: only the scaled copy is kept, not the full-size
// picture that a pixmap load would leave in the global pixmap cache for the whole run.
QImage giftImage(const QString &path, const QSize &size, qreal ratio)
{
    return QImage(path).scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QPixmap giftPicture(const QString &path, const QSize &size, qreal ratio)
{
    return giftPicture(giftImage(path, size, ratio), ratio);
}

QPixmap giftPicture(QImage image, qreal ratio)
{
    QPixmap picture = QPixmap::fromImage(std::move(image));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void fillGiftCatalogue(GiftCatalogue &gifts)
{
    for (int k = 0; k < giftCount; ++k) {
        gifts[k].path = QString::fromUtf8(catalogue[k].path);
        gifts[k].price = catalogue[k].price;
    }
    for (GiftRecord &gift : gifts)
        gift.name = giftNameFromPath(gift.path);
}
