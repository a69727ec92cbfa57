#ifndef PICTURE_H
#define PICTURE_H

#include "giftcatalogue.h"

#include <QSize>
#include <QWidget>

class GiftPicturePreload;
class QCloseEvent;
class QEvent;
class QMouseEvent;

namespace Ui {
class Picture;
}

// Calls X(n) for the number n of every gift label, 101 to 147, in catalogue order.
// clang-format off
#define PICTURE_GIFT_LABELS(X)                                                                     \
    X(101) X(102) X(103) X(104) X(105) X(106) X(107) X(108) X(109) X(110)                          \
    X(111) X(112) X(113) X(114) X(115) X(116) X(117) X(118) X(119) X(120)                          \
    X(121) X(122) X(123) X(124) X(125) X(126) X(127) X(128) X(129) X(130)                          \
    X(131) X(132) X(133) X(134) X(135) X(136) X(137) X(138) X(139) X(140)                          \
    X(141) X(142) X(143) X(144) X(145) X(146) X(147)
// clang-format on

#define PICTURE_CLICK_SLOT(n) void on_labelEx_##n##_mouseLeftReleased();
#define PICTURE_MOVE_SLOT(n) void on_labelEx_##n##_moved(QMouseEvent *e);
#define PICTURE_ENTER_SLOT(n) void on_labelEx_##n##_entered(QEvent *e);

// The gift chooser: a frameless, always-on-top grid of the 47 catalogue gifts. It knows nothing
// of sides; whoever shows it remembers which side asked.
class Picture : public QWidget
{
    Q_OBJECT

public:
    // The size of the gift labels, in logical pixels.
    static constexpr QSize giftPictureSize {50, 50};

    // The pictures are taken from the preload where it holds them; it is not kept.
    explicit Picture(GiftPicturePreload *preload = nullptr, QWidget *parent = nullptr);
    ~Picture() override;

signals:
    void wifi(const QString &path, int price); // a gift was picked
    void picName(const QString &name, int price); // the pointer entered a gift or the contact label
    void zShow(QMouseEvent *e); // the pointer moved over a gift
    void zClose(); // the chooser closes: after wifi for a pick, or without a pick

public slots:
    // One slot per label and event, so that the form connects them by name.
    PICTURE_GIFT_LABELS(PICTURE_CLICK_SLOT)
    PICTURE_GIFT_LABELS(PICTURE_MOVE_SLOT)
    PICTURE_GIFT_LABELS(PICTURE_ENTER_SLOT)
    void on_labelEx_QQ_entered(QEvent *e);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initGifts(GiftPicturePreload *preload);
    void showGiftPictures();
    void setGiftPictures(GiftPicturePreload *preload);
    void enableMouseTracking();
    void pickGift(int index);
    void hoverGift(int index);

    GiftCatalogue gifts;
    Ui::Picture *ui;
};

#undef PICTURE_CLICK_SLOT
#undef PICTURE_MOVE_SLOT
#undef PICTURE_ENTER_SLOT

#endif // PICTURE_H
