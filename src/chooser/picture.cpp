#include "picture.h"
#include "ui_picture.h"

#include "buildconfig.h"

#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>

namespace {

// The form's gift labels, in catalogue order.
#define PICTURE_LABEL_MEMBER(n) &Ui::Picture::labelEx_##n,
constexpr QLabelEx *Ui::Picture::*giftLabels[giftCount] = {
    PICTURE_GIFT_LABELS(PICTURE_LABEL_MEMBER)};
#undef PICTURE_LABEL_MEMBER

} // namespace

Picture::Picture(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Picture)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    initGifts();
    enableMouseTracking();
    setWindowTitle(QStringLiteral("青禾陌陌主播计数器 BY 青禾流光 QQ") +
                   QLatin1String(makerContactNumber));
    setFixedSize(512, 262);
    // Escape leaves the chooser without a pick; the preview goes with it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Picture::dismiss);
}

Picture::~Picture()
{
    delete ui;
}

void Picture::initGifts()
{
    fillGiftCatalogue(gifts);
    // Decoded as an image rather than a pixmap: only the 50 x 50 copy is kept, not the full-size
    // picture that a pixmap load would leave in the global pixmap cache for the whole run.
    // The copy has the device pixels of a 50 x 50 cell, so that it stays sharp on a scaled desktop.
    const qreal ratio = devicePixelRatioF();
    const QSize cell = QSize(50, 50) * ratio;
    QImage picture;
    for (int k = 0; k < giftCount; ++k) {
        picture.load(gifts[k].path);
        QPixmap scaled =
            QPixmap::fromImage(picture.scaled(cell, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        scaled.setDevicePixelRatio(ratio);
        (ui->*giftLabels[k])->setPixmap(scaled);
    }
    for (int k = 0; k < giftCount; ++k)
        (ui->*giftLabels[k])->setToolTip(gifts[k].name);
}

void Picture::enableMouseTracking()
{
    // Moves must be reported while no button is held, for the preview to follow the pointer.
    for (QLabelEx *Ui::Picture::*label : giftLabels)
        (ui->*label)->setMouseTracking(true);
    ui->labelEx_QQ->setMouseTracking(true);
}

void Picture::pickGift(int index)
{
    // A release still on its way after the chooser has closed, such as the second click of a
    // double click, picks nothing.
    if (!isVisible())
        return;
    emit wifi(gifts[index].path, gifts[index].price);
    emit zClose();
    close();
}

void Picture::dismiss()
{
    emit zClose();
    close();
}

void Picture::hoverGift(int index)
{
    emit picName(gifts[index].path, gifts[index].price);
}

#define PICTURE_DEFINE_SLOTS(n) \
    void Picture::on_labelEx_##n##_mouseLeftReleased() \
    { \
        pickGift(n - 101); \
    } \
    void Picture::on_labelEx_##n##_moved(QMouseEvent *e) \
    { \
        emit zShow(e); \
    } \
    void Picture::on_labelEx_##n##_entered(QEvent *) \
    { \
        hoverGift(n - 101); \
    }
PICTURE_GIFT_LABELS(PICTURE_DEFINE_SLOTS)
#undef PICTURE_DEFINE_SLOTS

void Picture::on_labelEx_QQ_entered(QEvent *)
{
    // The preview recognises the contact number and shows the contact caption.
    emit picName(QLatin1String(makerContactNumber), 0);
}
