#ifndef BOARDWIDGETS_H
#define BOARDWIDGETS_H

#include "giftcatalogue.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>

class Picture;
class QGroupBox;
class QLabel;
class QLabelEx;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class Widget;
class Zoom;

// The scoreboard's two sides, numbered as Widget::editedSide() numbers them.
enum BoardSide { LeftSide = 0, RightSide = 1 };

// A side's step buttons, "+" and "-": they add or take away the side's unit price.
enum class Step { Plus, Minus };

// The resets: "清空成员" clears the notes, "清空计数" the counts, "全部清空" both and the host
// names.
enum class Reset { Notes, Counts, All };

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Reset)

// The widgets of a scoreboard, its chooser and its preview, each looked up once by its object name
// and class. The one rule for a widget that is not there: attach() names it, the test fixture
// fails the test with that name, and nothing is ever looked for again. Once attached without a
// miss, no accessor returns null.
class BoardWidgets
{
public:
    // The amounts of the nine preset buttons of a side, as the form labels them, in form order.
    static constexpr std::array<int, 9> presetAmounts = {1, 5, 10, 25, 50, 350, 666, 888, 999};

    // Looks up every widget of the board and returns the class and object name of each that is
    // missing: an empty list, or the widgets must not be used. Null detaches.
    QStringList attach(Widget *board);

    Widget *window() const { return board; }
    Picture *chooser() const { return picker; }
    Zoom *preview() const { return bubble; }
    // Any of the widgets here by its object name; null for a name that is not one of them.
    QWidget *widget(const QString &objectName) const { return byName.value(objectName); }

    QLabel *count(int side) const { return sides[std::size_t(side)].count; }
    QGroupBox *countBox(int side) const { return sides[std::size_t(side)].countBox; }
    QLineEdit *hostName(int side) const { return sides[std::size_t(side)].hostName; }
    QGroupBox *membersBox(int side) const { return sides[std::size_t(side)].membersBox; }
    QGroupBox *buttonsBox(int side) const { return sides[std::size_t(side)].buttonsBox; }
    QPlainTextEdit *notes(int side) const { return sides[std::size_t(side)].notes; }
    QLabel *giftName(int side) const { return sides[std::size_t(side)].giftName; }
    QLabel *giftPicture(int side) const { return sides[std::size_t(side)].giftPicture; }
    QLineEdit *price(int side) const { return sides[std::size_t(side)].price; }
    // The preset button that the form labels with the amount, one of presetAmounts.
    QPushButton *presetButton(int side, int amount) const;
    QPushButton *stepButton(int side, Step step) const;

    QLabel *difference() const { return differenceLabel; }
    QLabel *centre() const { return centreLabel; }
    QLineEdit *seconds() const { return secondsField; }
    QPushButton *countdownButton() const { return countdown; }
    QPushButton *resetButton(Reset reset) const;

    // The chooser's label of catalogue entry index, and its contact label.
    QLabelEx *giftLabel(int index) const { return gifts.at(std::size_t(index)); }
    QLabelEx *contactLabel() const { return contact; }

    QLabel *previewPicture() const { return previewLabels[0]; }
    QLabel *previewName() const { return previewLabels[1]; }
    QLabel *previewPrice() const { return previewLabels[2]; }

private:
    struct Side
    {
        QLabel *count = nullptr;
        QGroupBox *countBox = nullptr;
        QLineEdit *hostName = nullptr;
        QGroupBox *membersBox = nullptr;
        QGroupBox *buttonsBox = nullptr;
        QPlainTextEdit *notes = nullptr;
        QLabel *giftName = nullptr;
        QLabel *giftPicture = nullptr;
        QLineEdit *price = nullptr;
        std::array<QPushButton *, 9> presets {};
        QPushButton *plus = nullptr;
        QPushButton *minus = nullptr;
    };

    template<class T> T *find(const QObject *parent, const QString &name);
    void attachSide(int side);

    Widget *board = nullptr;
    Picture *picker = nullptr;
    Zoom *bubble = nullptr;
    std::array<Side, 2> sides {};
    QLabel *differenceLabel = nullptr;
    QLabel *centreLabel = nullptr;
    QLineEdit *secondsField = nullptr;
    QPushButton *countdown = nullptr;
    std::array<QPushButton *, 3> resets {};
    std::array<QLabelEx *, giftCount> gifts {};
    QLabelEx *contact = nullptr;
    std::array<QLabel *, 3> previewLabels {};
    QHash<QString, QWidget *> byName;
    QStringList missing;
};

#endif // BOARDWIDGETS_H
