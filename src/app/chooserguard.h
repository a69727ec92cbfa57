#ifndef CHOOSERGUARD_H
#define CHOOSERGUARD_H

#include <QObject>

class Picture;
class QWidget;

// Keeps a double click on a gift from changing the scoreboard. The first click picks the gift and
// closes the chooser, so the second click lands on whatever scoreboard button lies beneath: the
// guard swallows that click. It watches the application's input only from a pick until the next
// press. Owned by the chooser.
class ChooserGuard : public QObject
{
    Q_OBJECT

public:
    ChooserGuard(QWidget *board, Picture *chooser);
    ~ChooserGuard() override;

    // Between a pick and the next press, or the release of a swallowed second click.
    bool isWatching() const { return watching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(bool on);
    bool onBoard(const QObject *watched) const;

    QWidget *board;
    bool watching = false;
    // The second click's press was swallowed; its release goes too.
    bool swallowRelease = false;
};

#endif // CHOOSERGUARD_H
