/*
 * Records what the scoreboard shows as a sorted map from (side, field) to text, so that boards can
 * be compared as values. of() reads a live board through BoardDriver, while gift() builds the
 * expected gift fields from a picture file; both word pictures with pictureText(), which makes
 * them comparable. The filters return reduced copies and leave the original alone. When two states
 * differ, qCompare() takes the lines from differences() and hands them to QTest.
 */
#include "boardstate.h"

#include "boarddriver.h"
#include "sidegift.h"

#include "giftcatalogue.h"

#include <QCryptographicHash>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Indexed by the side number, so left has to be 0 and right 1, which leaves 2 for the centre.
const char *const sideNames[] = {"left", "right"};
// Indexed by SideField, so the order must follow the enum: Gift is 6 and finds "gift" at index 6.
// A field added there needs its name at the same place here; centreFieldNames follows CentreField
// in the same way.
const char *const sideFieldNames[] = {
    "count",          "host name", "members title", "buttons title", "notes",
    "notes tool tip", "gift",      "gift tool tip", "gift picture",  "price"};
const char *const centreFieldNames[] = {"difference", "centre", "seconds", "countdown button",
                                        "countdown"};

// Size, pixel ratio and a digest of the pixels: equal pictures give equal texts.
QString pictureText(const QPixmap &picture)
{
    // A label without a picture and a file that could not be loaded both end up here.
    if (picture.isNull())
        return QStringLiteral("none");
    // A side's picture changes only with its gift, while its state is read at every step of a
    // long session: the text of a pixmap already seen is kept, by the key its copies share.
    static QHash<qint64, QString> seen;
    const auto known = seen.constFind(picture.cacheKey());
    if (known != seen.constEnd())
        return *known;
    // One common format makes the digest depend on the colours and not on how the pixmap is
    // stored. At four bytes a pixel the rows have no padding, whose content could vary: 75 x 75
    // pixels give 75 * 300 = 22500 bytes.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                            int(image.sizeInBytes()));
    QString text =
        QStringLiteral("%1x%2 at %3, %4")
            .arg(image.width())
            .arg(image.height())
            .arg(picture.devicePixelRatio())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().left(16)));
    // Keeps the table at 1001 entries or fewer; clearing it costs no more than working out some
    // texts again.
    if (seen.size() > 1000)
        seen.clear();
    seen.insert(picture.cacheKey(), text);
    return text;
}

// The notes' tool tip belongs here because gift() sets it to the gift's tip, while the notes' text
// does not. The field is a bare int that could equally be a CentreField, so callers test the side
// as well.
bool isGiftField(int field)
{
    return field == BoardState::Gift || field == BoardState::GiftToolTip ||
        field == BoardState::NotesToolTip || field == BoardState::GiftPicture ||
        field == BoardState::Price;
}

} // namespace

BoardState BoardState::of(const BoardDriver &board)
{
    BoardState state;
    for (int side : {LeftSide, RightSide}) {
        state.set(side, Count, board.countText(side));
        state.set(side, HostName, board.hostName(side)->text());
        state.set(side, MembersTitle, board.membersTitle(side));
        state.set(side, ButtonsTitle, board.buttonsTitle(side));
        state.set(side, Notes, board.notes(side)->toPlainText());
        state.set(side, NotesToolTip, board.notes(side)->toolTip());
        state.set(side, Gift, board.giftName(side)->text());
        state.set(side, GiftToolTip, board.giftName(side)->toolTip());
        // Asked for by value, a label with no picture gives a null pixmap, which is worded as
        // "none".
        state.set(side, GiftPicture,
                  pictureText(board.giftPicture(side)->pixmap(Qt::ReturnByValue)));
        state.set(side, Price, board.price(side)->text());
    }
    state.set(Difference, board.differenceText());
    state.set(Centre, board.centreText());
    state.set(Seconds, board.secondsText());
    state.set(CountdownButton, board.countdownButton()->text());
    state.set(Countdown,
              board.countdownRunning() ? QStringLiteral("running") : QStringLiteral("stopped"));
    return state;
}

BoardState BoardState::gift(int side, const QString &path, int price)
{
    const QString name = giftNameFromPath(path);
    // Filled with exactly the five fields that isGiftField() accepts, so the result can be
    // compared with giftOf() of the same side.
    BoardState state;
    state.set(side, Gift, name);
    state.set(side, GiftToolTip, giftToolTip(name));
    state.set(side, NotesToolTip, giftToolTip(name));
    // The digest covers every pixel, so the size, aspect mode and transformation must all be those
    // the board uses; smooth scaling on one side alone would make equal gifts differ.
    state.set(
        side, GiftPicture,
        pictureText(QPixmap(path).scaled(75, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    state.set(side, Price, QString::number(price));
    return state;
}

void BoardState::set(int side, SideField field, const QString &value)
{
    fields[{side, field}] = value;
}

void BoardState::set(CentreField field, const QString &value)
{
    fields[{centre, field}] = value;
}

QString BoardState::value(int side, SideField field) const
{
    // A field that is not held reads as an empty string here, whereas operator== and differences()
    // do tell it from a field held with empty text.
    const auto found = fields.find({side, field});
    return found == fields.end() ? QString() : found->second;
}

QString BoardState::value(CentreField field) const
{
    const auto found = fields.find({centre, field});
    return found == fields.end() ? QString() : found->second;
}

// The test is a plain function pointer, so the lambdas passed in cannot capture; the side travels
// as an argument instead.
BoardState BoardState::filtered(bool (*keep)(const Key &, int), int side) const
{
    BoardState kept;
    for (const auto &[key, value] : fields) {
        if (keep(key, side))
            kept.fields.insert({key, value});
    }
    return kept;
}

BoardState BoardState::side(int side) const
{
    return filtered([](const Key &key, int side) { return key.first == side; }, side);
}

BoardState BoardState::giftOf(int side) const
{
    return filtered(
        [](const Key &key, int side) { return key.first == side && isGiftField(key.second); },
        side);
}

BoardState BoardState::withoutGift(int side) const
{
    // The exact opposite of the test in giftOf(): of the 25 fields that of() records, that one
    // keeps 5 and this one the other 20, the centre included.
    return filtered(
        [](const Key &key, int side) { return key.first != side || !isGiftField(key.second); },
        side);
}

BoardState BoardState::only(const BoardState &other) const
{
    BoardState kept;
    for (const auto &[key, value] : fields) {
        // Only the other state's keys count, not its values. A field that it holds and this one
        // lacks is not added, so a later comparison still shows it.
        if (other.fields.count(key))
            kept.fields.insert({key, value});
    }
    return kept;
}

QString BoardState::line(const Key &key, const QString &value)
{
    const QString name = key.first == centre ? QLatin1String(centreFieldNames[key.second])
                                             : QLatin1String(sideNames[key.first]) +
            QLatin1Char(' ') + QLatin1String(sideFieldNames[key.second]);
    // Long notes and names are cut; what differs is mostly at their start.
    QString shown = value.left(60).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // The size is that of the whole text, before line breaks were escaped: 75 characters show the
    // first 60 and then "... (75 characters)", while exactly 60 are shown in full.
    if (value.size() > 60)
        shown += QStringLiteral("... (%1 characters)").arg(value.size());
    return name + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

QStringList BoardState::lines() const
{
    QStringList all;
    for (const auto &[key, value] : fields)
        all << line(key, value);
    return all;
}

std::pair<QStringList, QStringList> BoardState::differences(const BoardState &other) const
{
    // Joins both states by key. The pointers start as null, which marks a field as not held, and
    // they point into the two maps, so neither may change while this is in use.
    std::map<Key, std::pair<const QString *, const QString *>> both;
    for (const auto &[key, value] : fields)
        both[key].first = &value;
    for (const auto &[key, value] : other.fields)
        both[key].second = &value;

    std::pair<QStringList, QStringList> differing;
    for (const auto &[key, values] : both) {
        const auto [mine, theirs] = values;
        if (mine && theirs && *mine == *theirs)
            continue;
        // Both lists get a line for each differing field, so entries at the same index belong
        // together. A count held only here gives left count "120" in the first and left count ""
        // (not held) in the second.
        differing.first << (mine ? line(key, *mine)
                                 : line(key, QString()) + QStringLiteral(" (not held)"));
        differing.second << (theirs ? line(key, *theirs)
                                    : line(key, QString()) + QStringLiteral(" (not held)"));
    }
    return differing;
}

bool QTest::qCompare(const BoardState &t1, const BoardState &t2, const char *actual,
                     const char *expected, const char *file, int line)
{
    if (t1 == t2)
        return compare_helper(true, nullptr, nullptr, nullptr, actual, expected, file, line);
    const auto [mine, theirs] = t1.differences(t2);
    // compare_helper() frees the two texts with delete[], so they have to be qstrdup() copies; the
    // byte arrays they come from are gone after this statement.
    return compare_helper(false, "Compared board states differ",
                          qstrdup(mine.join(QStringLiteral("; ")).toUtf8().constData()),
                          qstrdup(theirs.join(QStringLiteral("; ")).toUtf8().constData()), actual,
                          expected, file, line);
}
