#ifndef BOARDDRIVER_H
#define BOARDDRIVER_H

#include "boardwidgets.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

class BoardAction;

// How a test has the scoreboard: not shown; shown, once the window system has put it up; or
// shown and active, as the window's keys need.
enum class Presentation { Hidden, Shown, Active };

// Where a right click opens the chooser for a side: on its gift name or on its notes, which lie
// over its gift picture.
enum class OpenFrom { GiftName, Notes };

Q_DECLARE_METATYPE(OpenFrom)

// Works the scoreboard, its chooser and its preview as the operator does, in the program's own
// terms, and reads what they show. An action that cannot be carried out (no widget has the focus
// for a key, a right click opened no chooser, no button adds a preset's amount) returns false and
// says why in a warning: a test checks it with QVERIFY, which fails the test function at its own
// line and ends it; a benchmark stops with its own report.
class BoardDriver : public BoardWidgets
{
public:
    inline static const QKeySequence undoKeys {Qt::CTRL + Qt::Key_Z};
    inline static const QKeySequence redoKeys {Qt::CTRL + Qt::Key_Y};
    inline static const QKeySequence redoShiftKeys {Qt::CTRL + Qt::SHIFT + Qt::Key_Z};

    // Puts the board up as asked, at the given top left; false if the window system never
    // showed or activated it.
    bool present(Presentation how, const QPoint &topLeft = QPoint(0, 0)) const;

    QString countText(int side) const;
    QString differenceText() const;
    QString centreText() const;
    QString secondsText() const;
    QString membersTitle(int side) const;
    QString buttonsTitle(int side) const;
    bool countdownRunning() const;
    // The text of a label, a line edit or the notes.
    static QString textOf(const QWidget *widget);

    // A left click, as QTest makes it, on any widget.
    void click(QWidget *target) const;
    [[nodiscard]] bool clickPreset(int side, int amount) const;
    void clickStep(int side, Step step) const;
    void clickCountdown() const;
    void clickReset(Reset reset) const;
    // The button of a preset, step, countdown or reset action; null for a preset amount that no
    // button adds.
    QPushButton *button(const BoardAction &action) const;
    [[nodiscard]] bool perform(const BoardAction &action) const;

    // Types at the cursor of a field, or replaces its whole text (TestInput).
    void type(QWidget *field, const QString &text) const;
    void enter(QWidget *field, const QString &text) const;
    // A contest under way: names and notes typed, counts 120 and 80 with 40 between them.
    [[nodiscard]] bool startContest() const;

    // The widget that a right click for a side goes to: the gift name, or the notes' viewport.
    QWidget *opener(int side, OpenFrom from) const;
    // A right click on the side's gift name, where it is.
    void openChooser(int side) const;
    // A right click with the pointer at the given screen position, as the platform reports one.
    void openChooser(int side, const QPoint &global, OpenFrom from = OpenFrom::GiftName) const;
    // The pointer moves over the chooser's label of the entry, at the given screen position.
    void hoverGift(int index, const QPoint &global) const;
    // A left click on the chooser's label of the entry, or of the gift of that name.
    void pickGift(int index) const;
    [[nodiscard]] bool pickGift(const QString &name) const;
    // The chooser opened on the side's gift name, and the entry picked.
    [[nodiscard]] bool chooseGift(int side, int index) const;

    [[nodiscard]] bool pressKeys(const QKeySequence &keys) const;
    [[nodiscard]] bool undo() const { return pressKeys(undoKeys); }
    [[nodiscard]] bool redo() const { return pressKeys(redoKeys); }
    // One timeout of the countdown's timer, without waiting for it.
    void tick() const;
};

#endif // BOARDDRIVER_H
