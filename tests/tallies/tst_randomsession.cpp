/*
 * Runs a seeded random session on the board and on a plain model of it, and fails at the first
 * step after which the board shows something else. In the model each name carries a revision:
 * rename() gives it a new one, step() records those before and after, and undo() and redo() go
 * through setBack(), which passes over a name that has moved on. After each action state() turns
 * the model into a BoardState to compare with the board's. The model has to be built before the
 * first action, because it reads the untouched titles from the board.
 */
#include "boardaction.h"
#include "boardstate.h"
#include "boardtest.h"
#include "boardtexts.h"
#include "scorehistory.h"
#include "sidegift.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>

namespace {

// What the scoreboard should show, kept the plain way: counts in 64 bits, clamped on update.
struct Model
{
    // A side starts with a blank count, not 0, and with the form's title. Once renamed is set
    // nothing in the model clears it, not even undo.
    struct Side
    {
        bool counted = false;
        qint64 count = 0;
        QString price;
        QString name;
        bool renamed = false;
        // Each change of the name takes it to a new revision; undo and redo take it back.
        quint64 revision = 0;
    };

    Side sides[2];
    QString difference;
    QString seconds = QStringLiteral("30");
    bool running = false;
    QString centre = BoardTexts::idleCentre;
    // The members' titles that the form gives the sides, before any name.
    QString formMembersTitle[2];
    // Shared by both sides and only ever raised, so a number is not given to two changes, although
    // a name's own revision can go back.
    quint64 latestRevision = 0;

    // Prices come from the starting gifts, so the first comparison checks the board's against
    // them. The titles are read from the board itself, which therefore must not have been given a
    // name yet.
    explicit Model(const BoardDriver &board)
    {
        for (int side : {LeftSide, RightSide}) {
            sides[side].price = QString::number(startingGifts[side].price);
            formMembersTitle[side] = board.membersTitle(side);
        }
    }

    void add(int side, qint64 amount)
    {
        Side &s = sides[side];
        // The clamp keeps no excess: 2147483647 plus 999 stays 2147483647, and taking off 1 then
        // gives 2147483646.
        s.count = qBound<qint64>(std::numeric_limits<int>::min(), s.count + amount,
                                 std::numeric_limits<int>::max());
        s.counted = true;
        // A blank side counts as 0 here, and the subtraction needs 64 bits when the sides stand at
        // opposite limits.
        difference = QString::number(qAbs(sides[0].count - sides[1].count));
    }

    // The operator's change or a step's: the field announces every change, which takes it to a new
    // revision; none happens when it stays empty.
    void rename(int side, const QString &name)
    {
        Side &s = sides[side];
        // Without this return, clearing an empty name would mark the side as renamed, which
        // changes its title, and would use up a revision.
        if (s.name.isEmpty() && name.isEmpty())
            return;
        s.renamed = true;
        s.name = name;
        // Given even when the text is the same as before, since the revision and not the text
        // decides whether a step still applies.
        s.revision = ++latestRevision;
    }

    // Leaves the difference as last shown, so a step made from this holds only the counts that
    // were not blank.
    void clearCounts()
    {
        for (Side &s : sides) {
            s.counted = false;
            s.count = 0;
        }
    }

    // Run inside step(), this becomes one step of up to four changes, two counts and two names,
    // which undo then takes back together.
    void clearAll()
    {
        clearCounts();
        rename(0, QString());
        rename(1, QString());
    }

    // Undo and redo: a step keeps, of the fields it changed, the texts before and after, and of a
    // name the revisions. A name is set only while it is at the revision the step expects, whatever
    // it reads; counts and difference always.
    enum Field { LeftCount, RightCount, Difference, LeftName, RightName };
    // For counts and the difference both revisions stay 0, the value that revision() returns for
    // them, so setBack() does not hold them back.
    struct Change
    {
        Field field;
        QString before;
        QString after;
        quint64 revisionBefore = 0;
        quint64 revisionAfter = 0;
    };
    QVector<QVector<Change>> history;
    int done = 0;

    QStringList fields() const
    {
        return {countText(0), countText(1), difference, sides[0].name, sides[1].name};
    }

    // Relies on the names coming last in Field, left before right: RightName less LeftName is 1,
    // the index of the right side.
    quint64 revision(Field field) const
    {
        return field < LeftName ? 0 : sides[field - LeftName].revision;
    }

    // Say a name is at revision 1 and a full clear takes it to 2. Undo expects 2, puts the text
    // back and returns the name to 1, which is what redo expects. If a new name was typed after
    // the clear, it is at 3 and undo leaves it alone.
    void setBack(Field field, const QString &text, quint64 from, quint64 to)
    {
        if (revision(field) != from)
            return;
        set(field, text);
        // Has to follow set(), whose rename() has just given a fresh revision. Without it, the
        // next undo or redo of the same step would pass over the name.
        if (field >= LeftName)
            sides[field - LeftName].revision = to;
    }

    void set(Field field, const QString &text)
    {
        switch (field) {
        case LeftCount:
        case RightCount:
            // Undoing a side's first click brings back an empty text, which must blank the count
            // and not show 0.
            sides[field].counted = !text.isEmpty();
            sides[field].count = text.toLongLong();
            break;
        case Difference:
            difference = text;
            break;
        case LeftName:
        case RightName:
            rename(field - LeftName, text);
            break;
        }
    }

    // Records what the change did as one step, unless it did nothing. At most stepLimit steps
    // and byteLimit bytes of their texts are kept, the newest; the newest step even beyond it.
    template<typename Action> void step(Action change)
    {
        const QStringList before = fields();
        // Taken before change() runs, because rename() overwrites them; the revisions after it are
        // read once the change is complete.
        const quint64 revisions[] = {revision(LeftName), revision(RightName)};
        change();
        const QStringList after = fields();
        QVector<Change> changes;
        for (int f = 0; f < before.size(); ++f) {
            // Here f is both an index into fields() and a Field value, so the two orders have to
            // agree.
            if (before.at(f) != after.at(f))
                changes.append({Field(f), before.at(f), after.at(f),
                                f < LeftName ? 0 : revisions[f - LeftName], revision(Field(f))});
        }
        // Leaving before the history is touched means that an action without effect does not end
        // redo.
        if (changes.isEmpty())
            return;
        history.resize(done);
        history.append(changes);
        qint64 bytes = 0;
        int kept = 0;
        // Sizes add up from the newest step backwards; clearing a name of 100 characters counts
        // 200 bytes, as the empty text after it adds none.
        for (int i = history.size() - 1; i >= 0 && kept < ScoreHistory::stepLimit; --i) {
            for (const Change &c : history.at(i))
                bytes += 2 * qint64(c.before.size() + c.after.size());
            // kept > 0 lets the newest step through whatever its size, so the last change can
            // still be undone; the older ones then go.
            if (bytes > ScoreHistory::byteLimit && kept > 0)
                break;
            ++kept;
        }
        // The oldest steps are at the front, so the cut is made there. done then stands past the
        // newest step, with nothing to redo.
        history.remove(0, history.size() - kept);
        done = history.size();
    }

    // done moves even when setBack() passes over a name: the step's counts go back, and the
    // revisions decide about its names.
    void undo()
    {
        if (done > 0) {
            for (const Change &c : history.at(--done))
                setBack(c.field, c.before, c.revisionAfter, c.revisionBefore);
        }
    }

    // Mirrors undo(): the name must be at the revision before the step and is left at the one
    // after it.
    void redo()
    {
        if (done < history.size()) {
            for (const Change &c : history.at(done++))
                setBack(c.field, c.after, c.revisionBefore, c.revisionAfter);
        }
    }

    void startStop() { running = !running; }

    // " 12 " gives "11", since the conversion ignores spaces around a number. "abc" or
    // "2147483648" reads as 0, which ends the countdown and leaves the field as it is.
    void tick()
    {
        const int n = typedNumber(seconds).toInt();
        if (n > 0) {
            seconds = QString::number(n - 1);
            centre = seconds;
        } else {
            running = false;
            centre = QStringLiteral("VS");
        }
    }

    QString countText(int side) const
    {
        return sides[side].counted ? QString::number(sides[side].count) : QString();
    }

    // Tests renamed first, because an empty name alone does not tell whether the form's title
    // still stands.
    QString membersTitle(int side) const
    {
        const Side &s = sides[side];
        if (!s.renamed)
            return formMembersTitle[side];
        if (s.name.isEmpty())
            return QStringLiteral("成员:");
        return literal(s.name + QStringLiteral("的成员:"));
    }

    QString buttonTitle(int side) const
    {
        return sides[side].renamed ? literal(sides[side].name) : QString();
    }

    static QString literal(QString text) { return text.replace(QLatin1Char('&'), "&&"); }

    // The fields the model keeps track of, as the board should show them.
    BoardState state() const
    {
        // Only what is set here takes part in the comparison, so a newly modelled field has to be
        // added here to be checked.
        BoardState expected;
        for (int side : {LeftSide, RightSide}) {
            expected.set(side, BoardState::Count, countText(side));
            expected.set(side, BoardState::MembersTitle, membersTitle(side));
            expected.set(side, BoardState::ButtonsTitle, buttonTitle(side));
            expected.set(side, BoardState::Price, sides[side].price);
        }
        expected.set(BoardState::Difference, difference);
        expected.set(BoardState::CountdownButton,
                     running ? BoardTexts::stopCountdown : BoardTexts::startCountdown);
        // The two words must be those that BoardState::of() uses for the countdown, as states are
        // compared by equality.
        expected.set(BoardState::Countdown,
                     running ? QStringLiteral("running") : QStringLiteral("stopped"));
        expected.set(BoardState::Centre, centre);
        expected.set(BoardState::Seconds, seconds);
        return expected;
    }

    // Full-width digits and signs read as ASCII.
    static QString typedNumber(const QString &text)
    {
        return text.normalized(QString::NormalizationForm_KC);
    }
};

// Prices, names and seconds draw from the same pool, so a name can land in a price field and an
// overlong number in the seconds.
QStringList textPool()
{
    return {
        "0",
        "1",
        "7",
        "42",
        "350",
        "999",
        "6999",
        "18888",
        "100000",
        "2147483647",
        "4294967295",
        "+7",
        " 12 ",
        "红队",
        "蓝队",
        "A&B",
        "x y",
        "",
        " ",
        "-5",
        "-2147483648",
        "abc",
        "&",
        "&&&",
        "１２",
        "0x10",
        "1e3",
        "12.0",
        "2147483648",
        "4294967296",
        "12345678901234567890",
    };
}

} // namespace

// The board comes from BoardTest; this class adds the test and chooses how the board is presented.
class tst_RandomSession : public BoardTest
{
    Q_OBJECT

public:
    // Redo is sent as keys, which go to the focus, so the board is asked for as active.
    tst_RandomSession()
        : BoardTest(Presentation::Active)
    {
    }

private slots:
    void widgetsFollowTheModel();
};

// The session is one run on one board, where a step depends on those before it. To repeat a
// failure, run the whole session with the printed seed.
void tst_RandomSession::widgetsFollowTheModel()
{
    // A fixed seed keeps failures reproducible; another can be tried through the environment.
    quint32 seed = 20261215;
    if (qEnvironmentVariableIsSet("GIFTBOARD_RANDOM_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("GIFTBOARD_RANDOM_SEED"));
    qInfo("random session seed: %u", seed);
    QRandomGenerator random(seed);
    const QStringList pool = textPool();
    const QString pasted(100000, QLatin1Char('9'));
    const int steps = 5000;

    Model model(board);

    for (int step = 0; step < steps; ++step) {
        const int side = random.bounded(2);
        // Now and then a huge paste; often enough to be met, rarely enough to stay quick.
        const QString text =
            random.bounded(100) == 0 ? pasted : pool.at(random.bounded(pool.size()));
        QString action;
        const int roll = random.bounded(100);
        // The keys go to the focus, a button or the notes: text is entered without focusing.
        if (roll < 5) {
            action = QStringLiteral("undo");
            // Done even when there is nothing to undo, so the call has to return true then as
            // well, while the model stays as it is.
            QVERIFY(board.undo());
            model.undo();
        } else if (roll < 8) {
            const bool shift = random.bounded(2);
            action = shift ? QStringLiteral("redo Ctrl+Shift+Z") : QStringLiteral("redo Ctrl+Y");
            QVERIFY(board.pressKeys(shift ? BoardDriver::redoShiftKeys : BoardDriver::redoKeys));
            model.redo();
        } else if (roll < 30) {
            // The bound must not exceed the size of presetAmounts. One amount serves both to find
            // the button and to add to the model, which holds because the session leaves the
            // buttons' texts alone.
            const int amount = BoardDriver::presetAmounts[std::size_t(random.bounded(9))];
            action = BoardAction::preset(side, amount).description();
            QVERIFY(board.clickPreset(side, amount));
            model.step([&] { model.add(side, amount); });
        } else if (roll < 45) {
            const Step direction = random.bounded(2) ? Step::Plus : Step::Minus;
            action = BoardAction::step(side, direction).description();
            board.clickStep(side, direction);
            // toUInt gives 0 for "-5", "abc" and "4294967296". The 64-bit copy is needed for
            // minus, as an unsigned value would wrap when negated.
            const qint64 price = Model::typedNumber(model.sides[side].price).toUInt();
            model.step([&] { model.add(side, direction == Step::Plus ? price : -price); });
        } else if (roll < 53) {
            action = QStringLiteral("price %1 <- %2").arg(side).arg(text.left(20));
            board.enter(board.price(side), text);
            // The field's own limit is used for the cut; without it, the model would hold all
            // 100000 pasted digits where the field may hold fewer.
            model.sides[side].price = text.left(board.price(side)->maxLength());
        } else if (roll < 61) {
            action = QStringLiteral("name %1 <- %2").arg(side).arg(text.left(20));
            board.enter(board.hostName(side), text);
            // Kept out of step(), as typing is no step for undo. It does move the name to a new
            // revision, which keeps older steps from overwriting it.
            model.rename(side, text.left(board.hostName(side)->maxLength()));
        } else if (roll < 67) {
            action = QStringLiteral("seconds <- %1").arg(text.left(20));
            board.enter(board.seconds(), text);
            model.seconds = text.left(board.seconds()->maxLength());
        } else if (roll < 75 || (roll < 94 && !model.running)) {
            action = BoardAction::countdown().description();
            board.clickCountdown();
            model.startStop();
        } else if (roll < 94) {
            // Ticks only come while the timer runs.
            action = QStringLiteral("tick");
            board.tick();
            model.tick();
        } else if (roll < 96) {
            action = BoardAction::reset(Reset::Notes).description();
            // No model call goes with this click, so it must not change what the model tracks.
            board.clickReset(Reset::Notes);
        } else if (roll < 98) {
            action = BoardAction::reset(Reset::Counts).description();
            board.clickReset(Reset::Counts);
            model.step([&] { model.clearCounts(); });
        } else {
            action = BoardAction::reset(Reset::All).description();
            board.clickReset(Reset::All);
            model.step([&] { model.clearAll(); });
        }

        const BoardState expected = model.state();
        // only() narrows the board's state to the fields that the model sets; otherwise the others
        // would count as differences.
        const BoardState shown = BoardState::of(board).only(expected);
        if (shown != expected) {
            // The two lists put what the board shows beside what the model expects, for the
            // failure text.
            const auto [wrong, right] = shown.differences(expected);
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): shows %4; expected %5")
                                 .arg(seed)
                                 .arg(step)
                                 .arg(action, wrong.join(QStringLiteral(", ")),
                                      right.join(QStringLiteral(", ")))));
        }
    }
}

// The generated file follows the class because its code refers to the class defined above.
QTEST_MAIN(tst_RandomSession)
#include "tst_randomsession.moc"
