#include "zoom.h"
#include "ui_zoom.h"

#include "boardtexts.h"
#include "buildconfig.h"
#include "giftcatalogue.h"
#include "logicalsizekeeper.h"
#include "textfitting.h"

#include <QPainter>
#include <QPixmap>

Zoom::Zoom(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Zoom)
{
    ui->setupUi(this);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Only the bubble of the backdrop picture is drawn; the rest of the window is see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(0.8);
    // The preview only follows the pointer: the keyboard, Escape included, stays with the chooser.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(169, 80);
    TextFitting::attach(ui->label_name);
    TextFitting::attach(ui->label_price);
    // Its pictures are drawn from the resources as it paints, at whatever scale: only its size
    // needs keeping when the scale of its screen changes while it is shown.
    new LogicalSizeKeeper(this);
}

Zoom::~Zoom()
{
    delete ui;
}

void Zoom::showGift(const QString &path, int price)
{
    if (path == QLatin1String(makerContactNumber)) {
        // The contact label: keep the last gift's picture.
        ui->label_name->setText(BoardTexts::contactCaption);
        ui->label_price->setText(QLatin1String(makerContactNumber));
        return;
    }
    // Paths come from the catalogue only, so they are safe inside url().
    ui->label_pic->setStyleSheet(QStringLiteral("border-image:url(%0)").arg(path));
    ui->label_name->setText(giftNameFromPath(path));
    ui->label_price->setText(QString::number(price) + QStringLiteral(" 陌币"));
}

void Zoom::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/11.png")));
}
