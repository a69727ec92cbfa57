#ifndef CHOOSERGUARD_H
#define CHOOSERGUARD_H

#include <QObject>

class Picture;
class QWidget;

// Keeps the gift chooser from changing the scoreboard by accident. A double click on a gift picks
// it with the first click and closes the chooser, so the second click lands on whatever scoreboard
// button lies beneath: the guard swallows that click. Minimising the scoreboard closes the chooser
// and the preview, which would otherwise float on alone.
class ChooserGuard : public QObject
{
    Q_OBJECT

public:
    // Watches every widget of the application; owned by the scoreboard.
    ChooserGuard(QWidget *board, Picture *chooser, QWidget *preview);
    ~ChooserGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onBoard(const QObject *watched) const;

    QWidget *board;
    Picture *chooser;
    QWidget *preview;
    // A gift was picked and no press has come since.
    bool picked = false;
    // The second click's press was swallowed; its release goes too.
    bool swallowRelease = false;
};

#endif // CHOOSERGUARD_H
