#include "picture.h"
#include "ui_picture.h"

#include "boardtexts.h"
#include "buildconfig.h"
#include "giftpicturepreload.h"
#include "logicalsizekeeper.h"
#include "scalewatcher.h"
#include "textfitting.h"

#include <QCloseEvent>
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

Picture::Picture(GiftPicturePreload *preload, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Picture)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    initGifts(preload);
    enableMouseTracking();
    setWindowTitle(BoardTexts::windowTitle());
    setFixedSize(512, 262);
    TextFitting::attach(ui->labelEx_QQ);
    // Escape leaves the chooser without a pick.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    new LogicalSizeKeeper(this);
    connect(new ScaleWatcher(this), &ScaleWatcher::ratioChanged, this, &Picture::showGiftPictures);
}

Picture::~Picture()
{
    delete ui;
}

void Picture::initGifts(GiftPicturePreload *preload)
{
    fillGiftCatalogue(gifts);
    setGiftPictures(preload);
    for (int k = 0; k < giftCount; ++k)
        (ui->*giftLabels[k])->setToolTip(gifts[k].name);
}

// For the pixel ratio the chooser is drawn at, again whenever that changes.
void Picture::showGiftPictures()
{
    setGiftPictures(nullptr);
}

// In catalogue order: a preload decodes from the other end, so that the threads meet.
void Picture::setGiftPictures(GiftPicturePreload *preload)
{
    const qreal ratio = devicePixelRatioF();
    for (int k = 0; k < giftCount; ++k) {
        const QString &path = gifts[k].path;
        (ui->*giftLabels[k])
            ->setPixmap(preload ? preload->picture(path, giftPictureSize, ratio)
                                : giftPicture(path, giftPictureSize, ratio));
    }
}

void Picture::closeEvent(QCloseEvent *event)
{
    // However the chooser is closed, by a pick, Escape or the window manager, the preview goes
    // with it.
    emit zClose();
    QWidget::closeEvent(event);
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
