// A seeded random session of clicks, typing, picks, resets and undo and redo keys on the real
// window, each action checked against a small reference of the undo rule as the operator reads
// it in docs/behaviour.md. A difference is cut down to the shortest sequence of actions that still
// shows one, which is printed.

#include "boardaction.h"
#include "boardstate.h"
#include "boardtest.h"
#include "catalogue.h"
#include "scorehistory.h"
#include "sidegift.h"
#include "testinput.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>
#include <optional>

namespace {

// The fields the operator types into: a host name, the notes and the price of each side.
enum Typed { LeftName, RightName, LeftNotes, RightNotes, LeftPrice, RightPrice, typedCount };
// What the steps set besides: the counts, the difference and the gifts.
enum Shown { LeftCount, RightCount, Difference, LeftGift, RightGift, shownCount };

struct Action
{
    enum Kind { Preset, Plus, Minus, Reset, Pick, Type, Undo, Redo } kind = Preset;
    int side = LeftSide;
    // The preset's amount, the Reset, or the gift's catalogue index.
    int value = 0;
    QString text;
    // Where the keys go: a typed field, or a button (none).
    std::optional<Typed> field;
    QKeySequence keys;

    QString description() const;
};

QString fieldName(Typed field)
{
    static const char *const names[] = {"left name",   "right name", "left notes",
                                        "right notes", "left price", "right price"};
    return QLatin1String(names[field]);
}

QString Action::description() const
{
    const QString where = field ? fieldName(*field) : QStringLiteral("a button");
    switch (kind) {
    case Preset:
        return BoardAction::preset(side, value).description();
    case Plus:
        return BoardAction::step(side, Step::Plus).description();
    case Minus:
        return BoardAction::step(side, Step::Minus).description();
    case Reset:
        return BoardAction::reset(::Reset(value)).description();
    case Pick:
        return BoardAction::gift(side, value).description();
    case Type:
        return QStringLiteral("type %1 into %2").arg(text, where);
    case Undo:
    case Redo:
        break;
    }
    return QStringLiteral("%1 in %2").arg(keys.toString(), where);
}

// The rule, kept the plain way. A typed field has a history of its own: the texts its undo and
// its redo would bring back. A step sets such a field only while it is where that step left it or
// found it, with nothing of its own to undo; where it is, is a number that each change of the field
// renews. A step's undo or redo that sets a field keeps the field's redo for where it was, and
// gives it back when a step sets the field there again. Redo in a field takes back the newer of
// the field's own newest undo and the score's; anywhere else, the score's.
struct Reference
{
    struct Field
    {
        QString text;
        QStringList undos;
        QStringList redos;
        quint64 at = 0;
        // Where a step last set the field: where its own undo ends.
        quint64 base = 0;
        quint64 keptAt = 0;
        QStringList kept;
    };
    struct Change
    {
        // A typed field, or typedCount + a Shown.
        int field;
        QString before;
        QString after;
        quint64 from = 0;
        quint64 to = 0;
    };
    // An undo still to be redone: a step's (no field) or a field's own.
    using Undone = std::optional<Typed>;

    Field typed[typedCount];
    QString shown[shownCount];
    QVector<QVector<Change>> steps;
    int done = 0;
    QVector<Undone> undone;
    quint64 latest = 0;

    Reference()
    {
        for (int side : {LeftSide, RightSide}) {
            typed[LeftPrice + side].text = QString::number(startingGifts[side].price);
            shown[LeftGift + side] = giftNameFromPath(startingGifts[side].path);
        }
    }

    QString text(int field) const
    {
        return field < typedCount ? typed[field].text : shown[field - typedCount];
    }

    void dropUndone(const Undone &owner)
    {
        undone.erase(std::remove(undone.begin(), undone.end(), owner), undone.end());
    }

    // Drops the newest undo of the owner, which a redo has taken back.
    void takeUndone(const Undone &owner)
    {
        for (int i = undone.size() - 1; i >= 0; --i) {
            if (undone.at(i) == owner) {
                undone.remove(i);
                return;
            }
        }
    }

    void type(Typed field, const QString &text)
    {
        Field &f = typed[field];
        f.undos.append(f.text);
        f.redos.clear();
        f.text = text;
        f.at = ++latest;
        f.keptAt = 0;
        f.kept.clear();
        dropUndone(field);
    }

    // A step sets a field: the first time as a new change, after that as its undo or redo.
    void set(int field, const QString &text, quint64 from, quint64 to, bool first)
    {
        if (field >= typedCount) {
            shown[field - typedCount] = text;
            return;
        }
        Field &f = typed[field];
        if (f.at != from)
            return;
        if (first) {
            f.kept.clear();
            f.keptAt = 0;
            dropUndone(Typed(field));
        } else if (!f.redos.isEmpty()) {
            f.keptAt = f.at;
            f.kept = f.redos;
        }
        f.text = text;
        f.undos.clear();
        f.redos.clear();
        f.at = f.base = to;
        if (!first && f.keptAt == to) {
            f.redos = f.kept;
            f.kept.clear();
            f.keptAt = 0;
        }
    }

    // A new step: the texts it sets, but for those it finds as it would set them, unless it sets
    // every one; nothing happens where it changes nothing.
    void step(const QVector<std::pair<int, QString>> &sets, bool setsAll = false)
    {
        QVector<Change> changes;
        for (const auto &[field, after] : sets) {
            if (setsAll || text(field) != after)
                changes.append({field, text(field), after, field < typedCount ? typed[field].at : 0,
                                ++latest});
        }
        if (changes.isEmpty())
            return;
        steps.resize(done);
        dropUndone(std::nullopt);
        for (const Change &c : changes)
            set(c.field, c.after, c.from, c.to, true);
        steps.append(changes);
        if (steps.size() > ScoreHistory::stepLimit)
            steps.removeFirst();
        done = steps.size();
    }

    void undoStep()
    {
        if (done == 0)
            return;
        const QVector<Change> &changes = steps.at(--done);
        for (auto c = changes.crbegin(); c != changes.crend(); ++c)
            set(c->field, c->before, c->to, c->from, false);
        undone.append(std::nullopt);
    }

    void redoStep()
    {
        if (done == steps.size())
            return;
        for (const Change &c : steps.at(done++))
            set(c.field, c.after, c.from, c.to, false);
        takeUndone(std::nullopt);
    }

    void undo(std::optional<Typed> in)
    {
        if (!in || typed[*in].undos.isEmpty())
            return undoStep();
        Field &f = typed[*in];
        f.redos.append(f.text);
        f.text = f.undos.takeLast();
        f.at = f.undos.isEmpty() ? f.base : ++latest;
        undone.append(in);
    }

    bool fieldRedoesFirst(Typed field) const
    {
        for (int i = undone.size() - 1; i >= 0; --i) {
            if (undone.at(i) == field)
                return true;
            if (!undone.at(i))
                return false;
        }
        return true;
    }

    void redo(std::optional<Typed> in)
    {
        if (!in || typed[*in].redos.isEmpty() || !fieldRedoesFirst(*in))
            return redoStep();
        Field &f = typed[*in];
        f.undos.append(f.text);
        f.text = f.redos.takeLast();
        f.at = ++latest;
        takeUndone(in);
    }

    void add(int side, qint64 amount)
    {
        const qint64 count = shown[LeftCount + side].toLongLong();
        const qint64 sum = qBound<qint64>(std::numeric_limits<int>::min(), count + amount,
                                          std::numeric_limits<int>::max());
        const qint64 other = shown[LeftCount + 1 - side].toLongLong();
        step({{typedCount + LeftCount + side, QString::number(sum)},
              {typedCount + Difference, QString::number(qAbs(sum - other))}});
    }

    void apply(const Action &a)
    {
        const int side = a.side;
        switch (a.kind) {
        case Action::Preset:
            return add(side, a.value);
        case Action::Plus:
        case Action::Minus: {
            const qint64 price = typed[LeftPrice + side].text.toUInt();
            return add(side, a.kind == Action::Plus ? price : -price);
        }
        case Action::Reset: {
            QVector<std::pair<int, QString>> erased;
            if (a.value != int(::Reset::Counts))
                erased << std::pair(int(LeftNotes), QString())
                       << std::pair(int(RightNotes), QString());
            if (a.value != int(::Reset::Notes))
                erased << std::pair(typedCount + LeftCount, QString())
                       << std::pair(typedCount + RightCount, QString());
            if (a.value == int(::Reset::All))
                erased << std::pair(int(LeftName), QString())
                       << std::pair(int(RightName), QString());
            return step(erased);
        }
        case Action::Pick: {
            // A pick sets the price, even to the text it has, once it changes anything.
            const GiftRecord &gift = Catalogue::gift(a.value);
            const QString price = QString::number(gift.price);
            if (shown[LeftGift + side] != gift.name || typed[LeftPrice + side].text != price)
                return step({{typedCount + LeftGift + side, gift.name}, {LeftPrice + side, price}},
                            true);
            return;
        }
        case Action::Type:
            return type(*a.field, a.text);
        case Action::Undo:
            return undo(a.field);
        case Action::Redo:
            return redo(a.field);
        }
    }

    BoardState state() const
    {
        BoardState expected;
        for (int side : {LeftSide, RightSide}) {
            expected.set(side, BoardState::HostName, typed[LeftName + side].text);
            expected.set(side, BoardState::Notes, typed[LeftNotes + side].text);
            expected.set(side, BoardState::Price, typed[LeftPrice + side].text);
            expected.set(side, BoardState::Count, shown[LeftCount + side]);
            expected.set(side, BoardState::Gift, shown[LeftGift + side]);
        }
        expected.set(BoardState::Difference, shown[Difference]);
        return expected;
    }
};

} // namespace

class tst_UndoSession : public BoardTest
{
    Q_OBJECT

public:
    tst_UndoSession()
        : BoardTest(Presentation::Active)
    {
    }

private slots:
    void windowFollowsTheReference();

private:
    QWidget *widget(Typed field) const;
    Action randomAction(QRandomGenerator &random) const;
    void perform(const Action &action);
    // The first action after which the window differs from the reference, with what it shows
    // and what it should; -1 if none does.
    int firstDifference(const QVector<Action> &actions, QString *difference);
    QVector<Action> shortestFailing(QVector<Action> actions);
};

QWidget *tst_UndoSession::widget(Typed field) const
{
    const int side = field % 2;
    if (field < LeftNotes)
        return board.hostName(side);
    if (field < LeftPrice)
        return board.notes(side);
    return board.price(side);
}

Action tst_UndoSession::randomAction(QRandomGenerator &random) const
{
    // Each text is typed as one change of the field's own history: all of it keys, or all of it
    // an input method's commit.
    static const QStringList names = {"红队", "蓝队", "jc", "A&B", "x"};
    static const QStringList notes = {"王五", "小明小红", "1", "bob"};
    static const QStringList prices = {"1", "52", "520", "52520", "999999999", "abc"};
    static const QKeySequence undoKeys[] = {BoardDriver::undoKeys,
                                            QKeySequence(Qt::ALT + Qt::Key_Backspace)};
    static const QKeySequence redoKeys[] = {BoardDriver::redoKeys, BoardDriver::redoShiftKeys,
                                            QKeySequence(Qt::ALT + Qt::SHIFT + Qt::Key_Backspace)};

    Action a;
    a.side = int(random.bounded(2));
    // Keys go to a field most of the time; to a button, the window's keys only.
    if (random.bounded(4) != 0)
        a.field = Typed(random.bounded(int(typedCount)));
    const int roll = int(random.bounded(100));
    if (roll < 10) {
        a.value = BoardDriver::presetAmounts[std::size_t(random.bounded(9))];
    } else if (roll < 18) {
        a.kind = random.bounded(2) ? Action::Plus : Action::Minus;
    } else if (roll < 24) {
        a.kind = Action::Reset;
        a.value = int(random.bounded(3));
    } else if (roll < 30) {
        a.kind = Action::Pick;
        a.value = int(random.bounded(giftCount));
    } else if (roll < 55) {
        a.kind = Action::Type;
        a.field = Typed(random.bounded(int(typedCount)));
        const QStringList &pool = *a.field < LeftNotes ? names
            : *a.field < LeftPrice                     ? notes
                                                       : prices;
        a.text = pool.at(int(random.bounded(pool.size())));
    } else if (roll < 78) {
        a.kind = Action::Undo;
        a.keys = a.field ? undoKeys[random.bounded(2)] : BoardDriver::undoKeys;
    } else {
        a.kind = Action::Redo;
        a.keys = a.field ? redoKeys[random.bounded(3)] : redoKeys[random.bounded(2)];
    }
    return a;
}

void tst_UndoSession::perform(const Action &a)
{
    // The keys go where the operator last clicked: into a field, or on a button that does
    // nothing to the score.
    auto focus = [&] {
        if (a.field)
            QTest::mouseClick(TestInput::mouseTarget(widget(*a.field)), Qt::LeftButton);
        else
            board.countdownButton()->setFocus(Qt::TabFocusReason);
    };
    switch (a.kind) {
    case Action::Preset:
        QVERIFY(board.clickPreset(a.side, a.value));
        break;
    case Action::Plus:
    case Action::Minus:
        board.clickStep(a.side, a.kind == Action::Plus ? Step::Plus : Step::Minus);
        break;
    case Action::Reset:
        board.clickReset(::Reset(a.value));
        break;
    case Action::Pick:
        QVERIFY(board.chooseGift(a.side, a.value));
        // The window manager gives the focus back to the scoreboard once the chooser is gone.
        QVERIFY(board.present(Presentation::Active));
        break;
    case Action::Type:
        focus();
        QTest::keyClick(widget(*a.field), Qt::Key_A, Qt::ControlModifier);
        board.type(widget(*a.field), a.text);
        break;
    case Action::Undo:
    case Action::Redo:
        focus();
        QVERIFY(board.pressKeys(a.keys));
        break;
    }
}

int tst_UndoSession::firstDifference(const QVector<Action> &actions, QString *difference)
{
    renewBoard();
    Reference reference;
    for (int i = 0; i < actions.size(); ++i) {
        perform(actions.at(i));
        if (QTest::currentTestFailed())
            return -1;
        reference.apply(actions.at(i));
        const BoardState expected = reference.state();
        const BoardState shown = BoardState::of(board).only(expected);
        if (shown != expected) {
            const auto [wrong, right] = shown.differences(expected);
            *difference =
                QStringLiteral("shows %1; expected %2")
                    .arg(wrong.join(QStringLiteral(", ")), right.join(QStringLiteral(", ")));
            return i;
        }
    }
    return -1;
}

// Cuts ever smaller runs out of a failing sequence while it still fails somewhere.
QVector<Action> tst_UndoSession::shortestFailing(QVector<Action> actions)
{
    QString ignored;
    for (int run = actions.size() / 2; run >= 1; run /= 2) {
        for (int start = actions.size() - run; start >= 0; start -= run) {
            QVector<Action> shorter = actions;
            shorter.remove(start, run);
            const int failsAt = firstDifference(shorter, &ignored);
            if (failsAt >= 0) {
                shorter.resize(failsAt + 1);
                actions = shorter;
                start = qMin(start, int(actions.size()));
            }
        }
    }
    return actions;
}

void tst_UndoSession::windowFollowsTheReference()
{
    // A fixed seed keeps failures reproducible; another can be tried through the environment.
    quint32 seed = 20270104;
    if (qEnvironmentVariableIsSet("GIFTBOARD_RANDOM_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("GIFTBOARD_RANDOM_SEED"));
    int length = 20000;
    if (qEnvironmentVariableIsSet("GIFTBOARD_RANDOM_ACTIONS"))
        length = qEnvironmentVariableIntValue("GIFTBOARD_RANDOM_ACTIONS");
    qInfo("undo session seed %u, %d actions", seed, length);
    QRandomGenerator random(seed);
    QVector<Action> actions;
    for (int i = 0; i < length; ++i)
        actions.append(randomAction(random));

    QString difference;
    const int failsAt = firstDifference(actions, &difference);
    if (QTest::currentTestFailed())
        return;
    if (failsAt < 0)
        return;
    const QString first = QStringLiteral("seed %1, action %2 (%3): %4")
                              .arg(seed)
                              .arg(failsAt)
                              .arg(actions.at(failsAt).description(), difference);
    actions.resize(failsAt + 1);
    const QVector<Action> shortest = shortestFailing(actions);
    firstDifference(shortest, &difference);
    QStringList steps;
    for (const Action &a : shortest)
        steps << a.description();
    QFAIL(qPrintable(QStringLiteral("%1\nshortest sequence that differs (%2 actions):\n  %3\n%4")
                         .arg(first)
                         .arg(shortest.size())
                         .arg(steps.join(QStringLiteral("\n  ")), difference)));
}

QTEST_MAIN(tst_UndoSession)
#include "tst_undosession.moc"
