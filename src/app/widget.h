#ifndef WIDGET_H
#define WIDGET_H

#include <QPoint>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QTimer;
class Picture;
class ScoreHistory;
struct SideGift;
class Zoom;

namespace Ui {
class Widget;
}

// The scoreboard window. All of its state but the edited side lives in the texts of the form's
// widgets: counts, prices, host names, the seconds left and whether the countdown runs.
class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Read-only views for tests and benchmarks; the window itself never needs them.
    int editedSide() const { return side; }
    const QTimer *countdownTimer() const { return timer; }
    Picture *chooser() const { return picture; }
    Zoom *preview() const { return zoom; }
    const ScoreHistory *scoreHistory() const { return history; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void timer1();

    void on_lineEdit1_textChanged(const QString &arg1);
    void on_lineEdit2_textChanged(const QString &arg1);

    void on_pushButton11_clicked();
    void on_pushButton12_clicked();
    void on_pushButton13_clicked();
    void on_pushButton14_clicked();
    void on_pushButton15_clicked();
    void on_pushButton16_clicked();
    void on_pushButton17_clicked();
    void on_pushButton18_clicked();
    void on_pushButton19_clicked();
    void on_pushButton21_clicked();
    void on_pushButton22_clicked();
    void on_pushButton23_clicked();
    void on_pushButton24_clicked();
    void on_pushButton25_clicked();
    void on_pushButton26_clicked();
    void on_pushButton27_clicked();
    void on_pushButton28_clicked();
    void on_pushButton29_clicked();

    void adjustingPosition(QPoint &point);

    void on_label_l_mouseRightReleased(QMouseEvent *e);
    void on_label_r_mouseRightReleased(QMouseEvent *e);
    void on_plainTextEdit1_mouseRightReleased(QMouseEvent *e);
    void on_plainTextEdit2_mouseRightReleased(QMouseEvent *e);

    void on_pushButton_lA_clicked();
    void on_pushButton_lJ_clicked();
    void on_pushButton_rA_clicked();
    void on_pushButton_rJ_clicked();

    void on_pushButton16_2_clicked();

    void on_pushButton19_2_clicked();
    void on_pushButton19_3_clicked();
    void on_pushButton19_4_clicked();

private:
    void addLeft(int amount);
    void addRight(int amount);
    void addToCount(QLabel *count, qint64 amount);
    void setGift(const QString &path, int price);
    SideGift sideGift(int ofSide) const;
    void remakeGiftPictures();
    void showChooser(int chosenSide, QMouseEvent *e);
    void showZoom(QMouseEvent *e);

    int side = 0;
    Ui::Widget *ui;
    QTimer *timer = nullptr;
    Picture *picture = nullptr;
    Zoom *zoom = nullptr;
    // Where showChooser last put the chooser; the preview is placed beside it.
    QPoint chooserPosition;
    int screenWidth = 0;
    int screenHeight = 0;
    ScoreHistory *history = nullptr;
};

#endif // WIDGET_H
