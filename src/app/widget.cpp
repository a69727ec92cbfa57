#include "widget.h"
#include "ui_widget.h"

#include "boardtexts.h"
#include "chooserguard.h"
#include "chooserplacement.h"
#include "giftcatalogue.h"
#include "giftpicturepreload.h"
#include "logicalsizekeeper.h"
#include "picture.h"
#include "scalewatcher.h"
#include "scorecommands.h"
#include "scorehistory.h"
#include "sidegift.h"
#include "textfitting.h"
#include "zoom.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace {

// A count must read back as the number it shows, so a sum beyond 32 bits stops at the limit.
int saturated(qint64 value)
{
    return static_cast<int>(
        qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

int countOf(const QLabel *count)
{
    return count->text().toInt();
}

// A Chinese input method often types full-width digits and signs ("１２"): they read as their
// ASCII forms. Whatever is still no number reads as 0, as before.
QString typedNumber(const QLineEdit *field)
{
    return field->text().normalized(QString::NormalizationForm_KC);
}

// A bare '&' in a group-box title is a mnemonic marker; host names are shown as typed.
QString literalTitle(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The host name titles the side's members box and, bare, its button box. The name is taken as
// typed, untrimmed, so a name of spaces still counts.
void showHostName(const QString &name, QGroupBox *members, QGroupBox *buttons)
{
    members->setTitle(name.isEmpty() ? QStringLiteral("成员:")
                                     : literalTitle(name + QStringLiteral("的成员:")));
    buttons->setTitle(literalTitle(name));
}

} // namespace

Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
{
    // The chooser's pictures are decoded on a second thread while the forms are built; the chooser
    // is handed the preload and takes them as it sets them, and the thread is done before the
    // scoreboard is.
    GiftPicturePreload preload(Picture::giftPictureSize, devicePixelRatioF());
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/1.ico")));
    setWindowTitle(BoardTexts::windowTitle());
    setFixedSize(360, 390);
    // No edit menus: a right click on the notes opens the gift chooser instead.
    const std::initializer_list<QWidget *> fields = {ui->plainTextEdit1, ui->plainTextEdit2,
                                                     ui->lineEdit1,      ui->lineEdit2,
                                                     ui->lineEdit001,    ui->lineEdit002};
    for (QWidget *field : fields)
        field->setContextMenuPolicy(Qt::NoContextMenu);
    // Counts, the difference, the centre and gift names read whole, however long.
    const std::initializer_list<QLabel *> fitted = {ui->label_1, ui->label_2, ui->label_3,
                                                    ui->label_4, ui->label_l, ui->label_r};
    for (QLabel *label : fitted)
        TextFitting::attach(label);

    // The whole first screen, task bar included: it bounds where the chooser opens.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect screen = screens.first()->geometry();
        screenWidth = screen.width();
        screenHeight = screen.height();
    }

    picture = new Picture(&preload);
    side = 0;
    setGift(startingGifts[0].path, startingGifts[0].price);
    side = 1;
    setGift(startingGifts[1].path, startingGifts[1].price);
    connect(picture, &Picture::wifi, this, &Widget::setGift);

    zoom = new Zoom;
    connect(picture, &Picture::zShow, this, &Widget::showZoom);
    connect(picture, &Picture::picName, zoom, &Zoom::showGift);
    connect(picture, &Picture::zClose, zoom, &Zoom::close);
    // Owned by the chooser, so that it goes with the chooser.
    new ChooserGuard(this, picture);

    timer = new QTimer;
    // A visible clock: precise timing keeps the seconds even and the end on time.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &Widget::timer1);

    history = new ScoreHistory(this);
    new LogicalSizeKeeper(this);
    connect(new ScaleWatcher(this), &ScaleWatcher::ratioChanged, this, &Widget::remakeGiftPictures);
}

Widget::~Widget()
{
    // The chooser first: its guard watches the scoreboard's widgets.
    delete picture;
    delete zoom;
    delete timer;
    delete ui;
}

SideGift Widget::sideGift(int ofSide) const
{
    if (ofSide == 0)
        return {ui->label_lp, ui->label_l, ui->lineEdit001, ui->plainTextEdit1};
    return {ui->label_rp, ui->label_r, ui->lineEdit002, ui->plainTextEdit2};
}

void Widget::changeEvent(QEvent *event)
{
    // The chooser and the preview would float on alone over a minimised scoreboard.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        picture->close();
    QWidget::changeEvent(event);
}

// The window is drawn at another scale: the gift pictures are made for its pixels.
void Widget::remakeGiftPictures()
{
    sideGift(0).remakePicture();
    sideGift(1).remakePicture();
}

void Widget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/2.png")));
}

void Widget::closeEvent(QCloseEvent *)
{
    // Closing the scoreboard ends the contest tool at once, chooser and preview included.
    std::exit(0);
}

// Countdown: the start button's text is the state, the seconds field holds the seconds left.

void Widget::timer1()
{
    const int secondsLeft = typedNumber(ui->lineEdit_C).toInt();
    if (secondsLeft > 0) {
        ui->lineEdit_C->setText(QString::number(secondsLeft - 1));
        ui->label_3->setText(ui->lineEdit_C->text());
    } else {
        timer->stop();
        ui->pushButton16_2->setText(BoardTexts::startCountdown);
        ui->label_3->setText(BoardTexts::idleCentre);
    }
}

void Widget::on_pushButton16_2_clicked()
{
    if (ui->pushButton16_2->text() == BoardTexts::startCountdown) {
        ui->pushButton16_2->setText(BoardTexts::stopCountdown);
        timer->start(1000);
    } else {
        timer->stop();
        ui->pushButton16_2->setText(BoardTexts::startCountdown);
    }
}

// Host names

void Widget::on_lineEdit1_textChanged(const QString &arg1)
{
    showHostName(arg1, ui->groupBox_12, ui->groupBox_13);
}

void Widget::on_lineEdit2_textChanged(const QString &arg1)
{
    showHostName(arg1, ui->groupBox_22, ui->groupBox_23);
}

// Tallies: a preset button adds what its own text says.

// clang-format off
void Widget::on_pushButton11_clicked() { addLeft(ui->pushButton11->text().toInt()); }
void Widget::on_pushButton12_clicked() { addLeft(ui->pushButton12->text().toInt()); }
void Widget::on_pushButton13_clicked() { addLeft(ui->pushButton13->text().toInt()); }
void Widget::on_pushButton14_clicked() { addLeft(ui->pushButton14->text().toInt()); }
void Widget::on_pushButton15_clicked() { addLeft(ui->pushButton15->text().toInt()); }
void Widget::on_pushButton16_clicked() { addLeft(ui->pushButton16->text().toInt()); }
void Widget::on_pushButton17_clicked() { addLeft(ui->pushButton17->text().toInt()); }
void Widget::on_pushButton18_clicked() { addLeft(ui->pushButton18->text().toInt()); }
void Widget::on_pushButton19_clicked() { addLeft(ui->pushButton19->text().toInt()); }
void Widget::on_pushButton21_clicked() { addRight(ui->pushButton21->text().toInt()); }
void Widget::on_pushButton22_clicked() { addRight(ui->pushButton22->text().toInt()); }
void Widget::on_pushButton23_clicked() { addRight(ui->pushButton23->text().toInt()); }
void Widget::on_pushButton24_clicked() { addRight(ui->pushButton24->text().toInt()); }
void Widget::on_pushButton25_clicked() { addRight(ui->pushButton25->text().toInt()); }
void Widget::on_pushButton26_clicked() { addRight(ui->pushButton26->text().toInt()); }
void Widget::on_pushButton27_clicked() { addRight(ui->pushButton27->text().toInt()); }
void Widget::on_pushButton28_clicked() { addRight(ui->pushButton28->text().toInt()); }
void Widget::on_pushButton29_clicked() { addRight(ui->pushButton29->text().toInt()); }
// clang-format on

// The step buttons add or take away the side's unit price; a price reads as unsigned, so a
// negative or unparseable one counts as 0.

void Widget::on_pushButton_lA_clicked()
{
    addToCount(ui->label_1, typedNumber(ui->lineEdit001).toUInt());
}

void Widget::on_pushButton_lJ_clicked()
{
    addToCount(ui->label_1, -qint64(typedNumber(ui->lineEdit001).toUInt()));
}

void Widget::on_pushButton_rA_clicked()
{
    addToCount(ui->label_2, typedNumber(ui->lineEdit002).toUInt());
}

void Widget::on_pushButton_rJ_clicked()
{
    addToCount(ui->label_2, -qint64(typedNumber(ui->lineEdit002).toUInt()));
}

void Widget::addLeft(int amount)
{
    addToCount(ui->label_1, amount);
}

void Widget::addRight(int amount)
{
    addToCount(ui->label_2, amount);
}

// A click is one step of the score's history: the side's count and the difference it shows.
void Widget::addToCount(QLabel *count, qint64 amount)
{
    const QLabel *other = count == ui->label_1 ? ui->label_2 : ui->label_1;
    const int sum = saturated(countOf(count) + amount);
    auto *click = new TextsCommand;
    click->change(count, QString::number(sum));
    // In 64 bits the difference of two 32-bit counts is always exact.
    click->change(ui->label_4, QString::number(qAbs(qint64(sum) - countOf(other))));
    history->push(click);
}

// Resets leave the gifts, the prices, the difference and a running countdown alone. Each is one
// step of the history, which keeps what it erased.

void Widget::on_pushButton19_3_clicked()
{
    history->push(TextsCommand::erasing({ui->plainTextEdit1, ui->plainTextEdit2}));
}

void Widget::on_pushButton19_4_clicked()
{
    history->push(TextsCommand::erasing({ui->label_1, ui->label_2}));
}

void Widget::on_pushButton19_2_clicked()
{
    history->push(TextsCommand::erasing({ui->plainTextEdit1, ui->plainTextEdit2, ui->label_1,
                                         ui->label_2, ui->lineEdit1, ui->lineEdit2}));
}

// Gifts: a right click on a side's gift name or notes opens the chooser for that side.

void Widget::adjustingPosition(QPoint &point)
{
    // The screen that holds the pointer, so that the chooser opens on the operator's monitor. Off
    // every screen, the first screen as read at start, at the origin.
    const QScreen *screen = QGuiApplication::screenAt(point);
    const QRect bounds = screen ? screen->geometry() : QRect(0, 0, screenWidth, screenHeight);
    point = keptOnScreen(point, bounds);
}

void Widget::showChooser(int chosenSide, QMouseEvent *e)
{
    side = chosenSide;
    QPoint position = e->globalPos();
    adjustingPosition(position);
    chooserPosition = position;
    if (picture->isVisible()) {
        // Opened again while open. The preview beside the old place would lie over the gifts at
        // the new one: it goes until the pointer moves over a gift again. The right click gave
        // the keys to the scoreboard: the chooser takes them back, as when it first shows.
        zoom->close();
        picture->activateWindow();
    }
    picture->move(position);
    picture->show();
}

void Widget::on_label_l_mouseRightReleased(QMouseEvent *e)
{
    showChooser(0, e);
}

void Widget::on_label_r_mouseRightReleased(QMouseEvent *e)
{
    showChooser(1, e);
}

void Widget::on_plainTextEdit1_mouseRightReleased(QMouseEvent *e)
{
    showChooser(0, e);
}

void Widget::on_plainTextEdit2_mouseRightReleased(QMouseEvent *e)
{
    showChooser(1, e);
}

void Widget::setGift(const QString &path, int price)
{
    // A pick is a step of the score's history. The starting gifts come before the history
    // exists: they are no step.
    const QString priceText = QString::number(price);
    if (history)
        history->push(new PickCommand(sideGift(side), path, priceText));
    else
        sideGift(side).show(path, priceText);
}

void Widget::showZoom(QMouseEvent *e)
{
    // Just right of the chooser, with the bubble's arrow on the pointer's row. From where the
    // chooser was put, not from its geometry: on X11 that can still hold an earlier place for a
    // moment after the chooser is shown again.
    const int x = chooserPosition.x() + picture->width() - 1 + 6;
    const int y = e->globalY() - 40;
    zoom->move(x, y);
    zoom->show();
}
