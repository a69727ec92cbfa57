#ifndef BOARDSTATE_H
#define BOARDSTATE_H

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

class BoardDriver;

// What the operator sees of the scoreboard, field by field: per side its count, host name, box
// titles, notes, gift and price, and in the centre the difference and the countdown. Compared
// with QCOMPARE, a difference names each field that differs, with both values.
class BoardState
{
public:
    enum SideField {
        Count,
        HostName,
        MembersTitle,
        ButtonsTitle,
        Notes,
        NotesToolTip,
        Gift,
        GiftToolTip,
        GiftPicture,
        Price
    };
    enum CentreField { Difference, Centre, Seconds, CountdownButton, Countdown };

    static BoardState of(const BoardDriver &board);
    // The gift fields of a side that shows the gift of the given picture path and price, as a
    // side shows it on a desktop at 100 %: the picture scaled to its 75 x 75 pixels.
    static BoardState gift(int side, const QString &path, int price);

    void set(int side, SideField field, const QString &value);
    void set(CentreField field, const QString &value);
    QString value(int side, SideField field) const;
    QString value(CentreField field) const;

    // Only the fields of one side.
    BoardState side(int side) const;
    // Only the fields that a gift picked for the side changes: its gift, price, picture and tool
    // tips; or all fields but those.
    BoardState giftOf(int side) const;
    BoardState withoutGift(int side) const;
    // Only the fields that the other state holds.
    BoardState only(const BoardState &other) const;

    // "left count \"120\"" and so on, for each field this holds, in board order.
    QStringList lines() const;
    // The lines of the fields where this state and the other differ: this one's and the other's.
    std::pair<QStringList, QStringList> differences(const BoardState &other) const;

    bool operator==(const BoardState &other) const { return fields == other.fields; }
    bool operator!=(const BoardState &other) const { return fields != other.fields; }

private:
    // (side, field); the centre's fields come after both sides'.
    using Key = std::pair<int, int>;
    static constexpr int centre = 2;

    static QString line(const Key &key, const QString &value);
    BoardState filtered(bool (*keep)(const Key &, int), int side) const;

    std::map<Key, QString> fields;
};

namespace QTest {
// QCOMPARE of two states: on a difference, the fields that differ.
bool qCompare(const BoardState &t1, const BoardState &t2, const char *actual, const char *expected,
              const char *file, int line);
} // namespace QTest

#endif // BOARDSTATE_H
