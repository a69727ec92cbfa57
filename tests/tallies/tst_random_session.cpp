/*
 * Plays a long random session on the scoreboard widget and on a plain model side by side, and
 * stops at the first step where the two differ. A seeded generator picks an action; the widget
 * gets it as a click, keys or entered text, and the model gets the matching call. Changes passed
 * to Model::step can be undone, while typed names, prices, seconds and the countdown are changed
 * directly and leave no step. After each action mismatch() compares the widgets' texts with the
 * model's. Both have to start in the form's initial state, since later results build on earlier
 * ones.
 */
#include "scoreboardtest.h"
#include "scorehistory.h"

#include <QGroupBox>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

using namespace scoreboard;

namespace {

// What the scoreboard should show, kept the plain way: counts in 64 bits, clamped on update.
struct Model
{
    // counted tells a blank count from a count of 0, and renamed tells a side that never had a
    // name from one whose name was cleared, because the two show different titles.
    struct Side
    {
        bool counted = false;
        qint64 count = 0;
        QString price;
        QString name;
        bool renamed = false;
    };

    Side sides[2];
    // Kept as text, because it is blank until the first count and is not recomputed when the
    // counts are cleared.
    QString difference;
    QString seconds = QStringLiteral("30");
    bool running = false;
    QString centre = QStringLiteral("VS");

    Model()
    {
        sides[0].price = QStringLiteral("18888");
        sides[1].price = QStringLiteral("6999");
    }

    void add(int side, qint64 amount)
    {
        Side &s = sides[side];
        // Adding in 64 bits lets the clamp see the true sum: -2147483648 plus a price of
        // 4294967295 is 2147483647, while 2147483647 plus 999 is cut back to 2147483647.
        s.count = qBound<qint64>(std::numeric_limits<int>::min(), s.count + amount,
                                 std::numeric_limits<int>::max());
        s.counted = true;
        // A blank side takes part as 0, so a first click of 350 gives a difference of 350. The two
        // limits give 4294967295, which an int could not hold.
        difference = QString::number(qAbs(sides[0].count - sides[1].count));
    }

    void rename(int side, const QString &name)
    {
        Side &s = sides[side];
        // The field announces every change; none happens when it stays empty.
        s.renamed = s.renamed || !s.name.isEmpty() || !name.isEmpty();
        s.name = name;
    }

    // The counts also go back to 0, so that the next add starts afresh. The difference keeps its
    // last text; only add() or a history step writes it.
    void clearCounts()
    {
        for (Side &s : sides) {
            s.counted = false;
            s.count = 0;
        }
    }

    // Names are cleared through rename(), so a side that had one keeps renamed set and shows the
    // titles of an empty name, not the form's. Prices, seconds and the countdown stay.
    void clearAll()
    {
        clearCounts();
        rename(0, QString());
        rename(1, QString());
    }

    // Undo and redo: a step keeps, of the fields it changed, the texts before and after.
    enum Field { LeftCount, RightCount, Difference, LeftName, RightName };
    struct Change
    {
        Field field;
        QString before;
        QString after;
    };
    QVector<QVector<Change>> history;
    int done = 0;

    // The order has to be that of Field, because step() turns an index in this list into a Field.
    QStringList fields() const
    {
        return {countText(0), countText(1), difference, sides[0].name, sides[1].name};
    }

    // Writes a kept text back without recording a step. Field values serve as indexes: the counts
    // are 0 and 1, and the names less LeftName are 0 and 1 again.
    void set(Field field, const QString &text)
    {
        switch (field) {
        case LeftCount:
        case RightCount:
            // An empty text stands for a blank count; it does not convert either, which leaves the
            // number at 0.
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
    // and byteLimit bytes of their texts are kept, the newest.
    template<typename Action> void step(Action change)
    {
        // Comparing texts decides whether there is a step. Clearing counts that are already blank
        // changes none, so it is not recorded and what could be redone stays.
        const QStringList before = fields();
        change();
        const QStringList after = fields();
        QVector<Change> changes;
        for (int f = 0; f < before.size(); ++f) {
            if (before.at(f) != after.at(f))
                changes.append({Field(f), before.at(f), after.at(f)});
        }
        if (changes.isEmpty())
            return;
        // Entries from done on have been undone; a new step ends the chance to redo them.
        history.resize(done);
        history.append(changes);
        qint64 bytes = 0;
        int kept = 0;
        // Walks back from the newest step at 2 bytes per UTF-16 unit: a change from "5" to "15"
        // costs 6. The walk ends at the first step that passes a limit, so the kept steps follow
        // each other without a gap.
        for (int i = history.size() - 1; i >= 0 && kept < ScoreHistory::stepLimit; --i) {
            for (const Change &c : history.at(i))
                bytes += 2 * qint64(c.before.size() + c.after.size());
            if (bytes > ScoreHistory::byteLimit)
                break;
            ++kept;
        }
        // A newest step that is over byteLimit by itself leaves kept at 0, and the whole history
        // goes.
        history.remove(0, history.size() - kept);
        done = history.size();
    }

    // Steps below done can be undone, those from it on redone. A name is put back even if it was
    // changed since the step, because set() does not look at what it replaces.
    void undo()
    {
        if (done > 0) {
            for (const Change &c : history.at(--done))
                set(c.field, c.before);
        }
    }

    void redo()
    {
        if (done < history.size()) {
            for (const Change &c : history.at(done++))
                set(c.field, c.after);
        }
    }

    void startStop() { running = !running; }

    // From "1" a tick gives "0" with the countdown still running; the next one reads 0 and stops
    // it. A text that is no int also reads as 0, so it stops at once and stays as typed.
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

    // The form's title stands until the first name; a cleared name gives the bare title. "A&B"
    // gives "A&&B的成员:".
    QString membersTitle(int side) const
    {
        const Side &s = sides[side];
        if (!s.renamed)
            return formMembersTitle;
        if (s.name.isEmpty())
            return QStringLiteral("成员:");
        return literal(s.name + QStringLiteral("的成员:"));
    }

    QString buttonTitle(int side) const
    {
        return sides[side].renamed ? literal(sides[side].name) : QString();
    }

    // In a group box title a single & marks a shortcut key and is not shown; doubled, it shows as
    // one.
    static QString literal(QString text) { return text.replace(QLatin1Char('&'), "&&"); }

    // Full-width digits and signs read as ASCII.
    static QString typedNumber(const QString &text)
    {
        return text.normalized(QString::NormalizationForm_KC);
    }
};

// The index plus 1 is the last digit of the button's name, so the order matters: index 3, amount
// 25, is pushButton14 on the left.
const char *const presetAmounts[] = {"1", "5", "10", "25", "50", "350", "666", "888", "999"};

// Holds values on both sides of the int and unsigned limits, such as 2147483647 and 2147483648,
// besides names, blanks and near-numbers. Adding or moving an entry changes the session that a
// given seed plays.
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

class TestRandomSession : public QObject
{
    Q_OBJECT

private slots:
    void widgetsFollowTheModel();
};

// Returns an empty text when the compared widgets agree, otherwise each difference found. The name
// fields are not compared themselves; names are seen through the titles.
static QString mismatch(const Widget &board, const Model &model)
{
    QStringList wrong;
    // The cut to 40 characters is for the message only; whole texts are compared, so two long ones
    // may differ and still print alike.
    auto check = [&wrong](const char *what, const QString &actual, const QString &expected) {
        if (actual != expected)
            wrong << QStringLiteral("%1 is \"%2\", expected \"%3\"")
                         .arg(QLatin1String(what), actual.left(40), expected.left(40));
    };
    auto title = [&board](const char *box) { return child<QGroupBox>(board, box)->title(); };

    check("label_1", label(board, "label_1")->text(), model.countText(0));
    check("label_2", label(board, "label_2")->text(), model.countText(1));
    check("label_4", label(board, "label_4")->text(), model.difference);
    check("groupBox_12", title("groupBox_12"), model.membersTitle(0));
    check("groupBox_13", title("groupBox_13"), model.buttonTitle(0));
    check("groupBox_22", title("groupBox_22"), model.membersTitle(1));
    check("groupBox_23", title("groupBox_23"), model.buttonTitle(1));
    check("pushButton16_2", button(board, "pushButton16_2")->text(),
          model.running ? stopText : startText);
    // The timer is checked besides the button, whose text alone does not prove that the countdown
    // runs.
    check("timer", board.countdownTimer()->isActive() ? "active" : "inactive",
          model.running ? "active" : "inactive");
    check("label_3", label(board, "label_3")->text(), model.centre);
    check("lineEdit_C", field(board, "lineEdit_C")->text(), model.seconds);
    check("lineEdit001", field(board, "lineEdit001")->text(), model.sides[0].price);
    check("lineEdit002", field(board, "lineEdit002")->text(), model.sides[1].price);
    return wrong.join(QStringLiteral("; "));
}

// The draws follow a set order within a step: side, text, roll, then what the action needs. One
// draw more or less changes the rest of the session for the same seed.
void TestRandomSession::widgetsFollowTheModel()
{
    // A fixed seed keeps failures reproducible; another can be tried through the environment.
    quint32 seed = 20261215;
    // A value that is no number reads as 0, which is then the seed.
    if (qEnvironmentVariableIsSet("GIFTBOARD_RANDOM_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("GIFTBOARD_RANDOM_SEED"));
    qInfo("random session seed: %u", seed);
    QRandomGenerator random(seed);
    const QStringList pool = textPool();
    const QString pasted(100000, QLatin1Char('9'));
    const int steps = 5000;

    Widget board;
    QVERIFY(activate(board));
    Model model;

    const char *const priceFields[] = {"lineEdit001", "lineEdit002"};
    const char *const nameFields[] = {"lineEdit1", "lineEdit2"};
    // The second index is up: 0 takes the price off, 1 adds it.
    const char *const stepButtons[2][2] = {{"pushButton_lJ", "pushButton_lA"},
                                           {"pushButton_rJ", "pushButton_rA"}};

    for (int step = 0; step < steps; ++step) {
        const int side = random.bounded(2);
        // Now and then a huge paste; often enough to be met, rarely enough to stay quick.
        const QString text =
            random.bounded(100) == 0 ? pasted : pool.at(random.bounded(pool.size()));
        QString action;
        // The roll shares out 100 values: 0 to 4 undo, 5 to 7 redo, 8 to 29 a preset, and so on.
        // From 75 to 93 it is a tick while the countdown runs and a start while it does not.
        const int roll = random.bounded(100);
        // The keys go to the focus, a button or the notes: text is entered without focusing.
        if (roll < 5) {
            action = QStringLiteral("undo");
            pressKeys(undoKeys);
            model.undo();
        } else if (roll < 8) {
            const bool shift = random.bounded(2);
            action = shift ? QStringLiteral("redo Ctrl+Shift+Z") : QStringLiteral("redo Ctrl+Y");
            pressKeys(shift ? redoShiftKeys : redoKeys);
            model.redo();
        } else if (roll < 30) {
            const int preset = random.bounded(9);
            const QByteArray name = "pushButton" + QByteArray::number((side + 1) * 10 + preset + 1);
            action = QString::fromLatin1(name);
            click(board, name);
            model.step(
                [&] { model.add(side, QString::fromLatin1(presetAmounts[preset]).toInt()); });
        } else if (roll < 45) {
            const int up = random.bounded(2);
            action = QString::fromLatin1(stepButtons[side][up]);
            click(board, stepButtons[side][up]);
            // Read as unsigned, so "-5" and "4294967296" give 0, and held in 64 bits, so that the
            // largest price can be negated. Adding 0 still turns a blank count into "0".
            const qint64 price = Model::typedNumber(model.sides[side].price).toUInt();
            model.step([&] { model.add(side, up ? price : -price); });
        } else if (roll < 53) {
            action = QStringLiteral("price %1 <- %2").arg(side).arg(text.left(20));
            QLineEdit *target = field(board, priceFields[side]);
            enter(target, text);
            // The field cuts a long paste at maxLength, so the model cuts it too. Set outside
            // step(), the price is not touched by undo.
            model.sides[side].price = text.left(target->maxLength());
        } else if (roll < 61) {
            action = QStringLiteral("name %1 <- %2").arg(side).arg(text.left(20));
            QLineEdit *target = field(board, nameFields[side]);
            enter(target, text);
            // Typing a name makes no step, but undoing an earlier full clear can replace it.
            model.rename(side, text.left(target->maxLength()));
        } else if (roll < 67) {
            action = QStringLiteral("seconds <- %1").arg(text.left(20));
            QLineEdit *target = field(board, "lineEdit_C");
            enter(target, text);
            model.seconds = text.left(target->maxLength());
        } else if (roll < 75 || (roll < 94 && !model.running)) {
            action = QStringLiteral("start/stop");
            click(board, "pushButton16_2");
            model.startStop();
        } else if (roll < 94) {
            // Ticks only come while the timer runs.
            action = QStringLiteral("tick");
            tick(board);
            model.tick();
        } else if (roll < 96) {
            // The model has no notes, so this click must leave the compared widgets as they were.
            action = QStringLiteral("清空成员");
            click(board, "pushButton19_3");
        } else if (roll < 98) {
            action = QStringLiteral("清空计数");
            click(board, "pushButton19_4");
            model.step([&] { model.clearCounts(); });
        } else {
            action = QStringLiteral("全部清空");
            click(board, "pushButton19_2");
            model.step([&] { model.clearAll(); });
        }

        // Comparing after each step makes the failure name the action at which the two first part.
        const QString wrong = mismatch(board, model);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                 .arg(seed)
                                 .arg(step)
                                 .arg(action, wrong)));
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// has to be visible to it.
QTEST_MAIN(TestRandomSession)
#include "tst_random_session.moc"
