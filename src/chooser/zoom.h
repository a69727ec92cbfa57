#ifndef ZOOM_H
#define ZOOM_H

#include <QWidget>

class QPaintEvent;

namespace Ui {
class Zoom;
}

// The preview bubble that floats beside the chooser and shows the gift under the pointer.
// It knows neither the chooser nor the scoreboard: the scoreboard wires and places it.
class Zoom : public QWidget
{
    Q_OBJECT

public:
    explicit Zoom(QWidget *parent = nullptr);
    ~Zoom() override;

    void showGift(const QString &path, int price);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::Zoom *ui;
};

#endif // ZOOM_H
