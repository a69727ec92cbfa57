/*
 * Finds a scoreboard's widgets by class and object name and keeps the pointers, so that the
 * accessors only read stored values. attach() clears the object, stores the board, then fills the
 * two sides, the board's other widgets and the labels of the chooser and the preview. Each lookup
 * by name goes through find(), which files a hit in byName and a miss in missing, the list that
 * attach() returns. The object owns none of the widgets, so the pointers hold only while the
 * attached board lives.
 */
#include "boardwidgets.h"

#include "catalogue.h"
#include "picture.h"
#include "qlabelex.h"
#include "qplaintexteditex.h"
#include "widget.h"
#include "zoom.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

template<class T> T *BoardWidgets::find(const QObject *parent, const QString &name)
{
    // A null parent counts as a miss, so an absent chooser is reported together with each label
    // expected in it.
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    if (found)
        byName.insert(name, found);
    else
        missing << QLatin1String(T::staticMetaObject.className()) + QLatin1Char(' ') + name;
    return found;
}

QStringList BoardWidgets::attach(Widget *board)
{
    *this = BoardWidgets();
    // Set before attachSide(), which searches the member, not this parameter of the same name.
    this->board = board;
    if (!board)
        return missing;

    picker = board->chooser();
    bubble = board->preview();
    if (!picker)
        missing << QStringLiteral("the chooser");
    if (!bubble)
        missing << QStringLiteral("the preview");

    attachSide(LeftSide);
    attachSide(RightSide);
    differenceLabel = find<QLabel>(board, QStringLiteral("label_4"));
    centreLabel = find<QLabel>(board, QStringLiteral("label_3"));
    secondsField = find<QLineEdit>(board, QStringLiteral("lineEdit_C"));
    countdown = find<QPushButton>(board, QStringLiteral("pushButton16_2"));
    // In the order of Reset's enumerators, as resetButton() uses the enumerator's value as the
    // index.
    resets = {find<QPushButton>(board, QStringLiteral("pushButton19_3")),
              find<QPushButton>(board, QStringLiteral("pushButton19_4")),
              find<QPushButton>(board, QStringLiteral("pushButton19_2"))};

    for (int k = 0; k < giftCount; ++k)
        gifts[std::size_t(k)] = find<QLabelEx>(picker, Catalogue::labelName(k));
    contact = find<QLabelEx>(picker, QStringLiteral("labelEx_QQ"));

    // The countdown's tick, which the driver calls without waiting for the timer.
    if (board->metaObject()->indexOfSlot("timer1()") < 0)
        missing << QStringLiteral("slot timer1()");

    previewLabels = {find<QLabel>(bubble, QStringLiteral("label_pic")),
                     find<QLabel>(bubble, QStringLiteral("label_name")),
                     find<QLabel>(bubble, QStringLiteral("label_price"))};
    return missing;
}

void BoardWidgets::attachSide(int side)
{
    // The form numbers the left side 1 and the right side 2, and tells them apart by l and r.
    const QString n = QString::number(side + 1);
    const QString lr = side == LeftSide ? QStringLiteral("l") : QStringLiteral("r");
    Side &s = sides[std::size_t(side)];
    s.count = find<QLabel>(board, QStringLiteral("label_") + n);
    // The two count boxes share no naming pattern, so both names are spelled out.
    s.countBox = find<QGroupBox>(
        board, side == LeftSide ? QStringLiteral("groupBox11") : QStringLiteral("groupBox_21"));
    s.hostName = find<QLineEdit>(board, QStringLiteral("lineEdit") + n);
    s.membersBox = find<QGroupBox>(board, QStringLiteral("groupBox_") + n + QLatin1Char('2'));
    s.buttonsBox = find<QGroupBox>(board, QStringLiteral("groupBox_") + n + QLatin1Char('3'));
    s.notes = find<QPlainTextEditEx>(board, QStringLiteral("plainTextEdit") + n);
    s.giftName = find<QLabelEx>(board, QStringLiteral("label_") + lr);
    s.giftPicture = find<QLabel>(board, QStringLiteral("label_%1p").arg(lr));
    s.price = find<QLineEdit>(board, QStringLiteral("lineEdit00") + n);
    // Button i belongs to presetAmounts[i]: on the left n is 1, so i = 4 gives pushButton15, the
    // button for 50.
    for (std::size_t i = 0; i < s.presets.size(); ++i)
        s.presets[i] = find<QPushButton>(board, QStringLiteral("pushButton%1%2").arg(n).arg(i + 1));
    s.plus = find<QPushButton>(board, QStringLiteral("pushButton_%1A").arg(lr));
    s.minus = find<QPushButton>(board, QStringLiteral("pushButton_%1J").arg(lr));
}

QPushButton *BoardWidgets::presetButton(int side, int amount) const
{
    // presets runs parallel to presetAmounts, so the amount's position is also the button's; 7 is
    // not listed and gives null.
    for (std::size_t i = 0; i < presetAmounts.size(); ++i) {
        if (presetAmounts[i] == amount)
            return sides[std::size_t(side)].presets[i];
    }
    return nullptr;
}

QPushButton *BoardWidgets::stepButton(int side, Step step) const
{
    const Side &s = sides[std::size_t(side)];
    return step == Step::Plus ? s.plus : s.minus;
}

QPushButton *BoardWidgets::resetButton(Reset reset) const
{
    return resets[std::size_t(reset)];
}
