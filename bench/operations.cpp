// Time per operation on the scoreboard, in process: a preset click, a right click that opens
// the chooser, a hover that moves and refills the preview, and a pick. One cycle does the four
// in the order an operator would; each step ends with processEvents() so that its repaints are
// inside the figure. An empty posted-event round trip is measured in the same cycles as the
// baseline.
// Then the undo history: a click, a pick, Ctrl+Z and Ctrl+Y with 0 to 1,000,000 characters in the
// left notes, which neither changes; and a step that pushes the oldest steps out of a full
// history against the same step with room to spare. Last, a preset click on a count of 10 digits,
// drawn smaller to fit its label, against one on a short count. Usage: bench_operations [cycles]
#include "benchutil.h"
#include "boarddriver.h"
#include "highdpi.h"
#include "picture.h"
#include "qlabelex.h"
#include "scorehistory.h"
#include "textfitting.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Counts the paint events a widget receives, to prove that a step's repaint was timed.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A step that did not do what it should makes its figure meaningless: stop the run.
void require(bool condition, const char *what, int cycle)
{
    if (!condition) {
        std::fprintf(stderr, "bench_operations: %s failed in cycle %d\n", what, cycle);
        std::exit(1);
    }
}

struct Operation
{
    const char *name;
    std::vector<double> micros;
};

// A scoreboard shown and active at the top left, as the window's keys need.
class Board
{
public:
    Board()
    {
        const QStringList missing = driver.attach(&window);
        require(missing.isEmpty(), qPrintable("finding " + missing.join(", ")), 0);
        require(driver.present(Presentation::Active), "showing the scoreboard", 0);
        preset = driver.presetButton(LeftSide, 1);
        eraseNotes = driver.resetButton(Reset::Notes);
        count = driver.count(LeftSide);
        giftName = driver.giftName(LeftSide);
        notes = driver.notes(LeftSide);
        gifts.reserve(giftCount);
        for (int k = 0; k < giftCount; ++k)
            gifts.push_back(driver.giftLabel(k));
        preset->setFocus();
    }

    // Ends with processEvents(), so that the repaints are part of what is measured.
    void click(QWidget *target)
    {
        driver.click(target);
        QCoreApplication::processEvents();
    }

    void keys(const QKeySequence &keys)
    {
        QApplication::setActiveWindow(&window);
        require(driver.pressKeys(keys), "pressing keys", 0);
        QCoreApplication::processEvents();
    }

    void openChooser()
    {
        driver.openChooser(LeftSide);
        QCoreApplication::processEvents();
        require(driver.chooser()->isVisible(), "opening the chooser", 0);
    }

    Widget window;
    BoardDriver driver;
    QPushButton *preset;
    QPushButton *eraseNotes;
    QLabel *count;
    QLabel *giftName;
    QPlainTextEdit *notes;
    std::vector<QLabel *> gifts;
};

double measure(std::vector<double> &micros, const std::function<void()> &step)
{
    const auto start = Clock::now();
    step();
    micros.push_back(microsecondsSince(start));
    return micros.back();
}

// Notes of the given length, in lines of members as an operator would paste them.
QString notesOf(int length)
{
    const QString line = QStringLiteral("成员 member\n");
    return line.repeated(length / line.size() + 1).left(length);
}

// A click, a pick, Ctrl+Z and Ctrl+Y (over the click) with long notes on the board: none of them
// changes the notes, so none may pay for their length.
void notesLengths(int cycles)
{
    const int lengths[] = {0, 10000, 100000, 1000000};
    struct Figures
    {
        int length;
        Operation click, pick, undo, redo;
    };
    std::vector<Figures> figures;
    for (const int length : lengths) {
        Figures row {length,
                     {"click", {}},
                     {"pick", {}},
                     {"Ctrl+Z over the click", {}},
                     {"Ctrl+Y over the click", {}}};
        Board b;
        b.notes->setPlainText(notesOf(length));
        QCoreApplication::processEvents();
        for (int cycle = -100; cycle < cycles; ++cycle) {
            if (cycle == 0)
                row = {length,
                       {row.click.name, {}},
                       {row.pick.name, {}},
                       {row.undo.name, {}},
                       {row.redo.name, {}}};
            const QString before = b.count->text();
            const QString after = QString::number(before.toInt() + 1);
            measure(row.click.micros, [&] { b.click(b.preset); });
            require(b.count->text() == after, "click", cycle);
            measure(row.undo.micros, [&] { b.keys(BoardDriver::undoKeys); });
            require(b.count->text() == before, "Ctrl+Z", cycle);
            measure(row.redo.micros, [&] { b.keys(BoardDriver::redoKeys); });
            require(b.count->text() == after, "Ctrl+Y", cycle);

            b.openChooser();
            QLabel *gift = b.gifts[static_cast<std::size_t>(cycle + 100) % b.gifts.size()];
            measure(row.pick.micros, [&] { b.click(gift); });
            require(b.giftName->text() == gift->toolTip(), "pick", cycle);
        }
        require(b.notes->toPlainText().size() == length, "keeping the notes", 0);
        figures.push_back(std::move(row));
    }

    using Bench::format;
    const Figures &empty = figures.front();
    for (const Figures &row : figures) {
        for (const auto &[operation, baseline] :
             {std::pair(&row.click, &empty.click), std::pair(&row.pick, &empty.pick)}) {
            const double median = Bench::median(operation->micros);
            const double p99 = Bench::quantile(operation->micros, 0.99);
            const double baseMedian = Bench::median(baseline->micros);
            const double baseP99 = Bench::quantile(baseline->micros, 0.99);
            const double ratio = std::max(median / baseMedian, p99 / baseP99);
            Bench::row(format("%s, notes of %d characters", operation->name, row.length),
                       format("median %.1f / p99 %.1f us", median, p99),
                       format("median %.1f / p99 %.1f us", baseMedian, baseP99),
                       format("%.2fx / %.2fx", median / baseMedian, p99 / baseP99),
                       "<= 1.15x empty notes", ratio <= 1.15);
        }
        for (const Operation *operation : {&row.undo, &row.redo}) {
            const double p99 = Bench::quantile(operation->micros, 0.99);
            Bench::row(format("%s, notes of %d characters", operation->name, row.length),
                       format("median %.1f / p99 %.1f us", Bench::median(operation->micros), p99),
                       "", "", "p99 < 1 ms", p99 < 1000);
        }
    }
    Bench::note(format("history: %d cycles per notes length after 100 unmeasured; the history is "
                       "full (%d steps) after the first 100 cycles",
                       cycles, ScoreHistory::stepLimit));
}

// A reset that erases notes of 10,485 characters keeps 20,970 bytes: 200 of them fill both the
// step and the byte bound. The same reset and a click, on a full history, where each pushes the
// oldest step out, and on a history with room to spare.
void fullHistory(int blocks)
{
    const QString erased = notesOf(10485);
    const int measuredPerBlock = ScoreHistory::stepLimit / 2;
    Operation reset[2] = {{"reset of 10,485 characters, history with room", {}},
                          {"reset of 10,485 characters, full history", {}}};
    Operation click[2] = {{"click, history with room", {}}, {"click, full history", {}}};
    for (int block = 0; block < blocks; ++block) {
        for (const int full : {0, 1}) {
            Board b;
            const ScoreHistory &history = *b.window.scoreHistory();
            if (full) {
                for (int n = 0; n < ScoreHistory::stepLimit; ++n) {
                    b.notes->setPlainText(erased);
                    b.click(b.eraseNotes);
                }
                require(history.steps() == ScoreHistory::stepLimit &&
                            history.keptBytes() > ScoreHistory::byteLimit - 1024,
                        "filling the history", block);
            }
            for (int n = 0; n < measuredPerBlock; ++n) {
                b.notes->setPlainText(erased);
                QCoreApplication::processEvents();
                const int steps = history.steps();
                measure(reset[full].micros, [&] { b.click(b.eraseNotes); });
                measure(click[full].micros, [&] { b.click(b.preset); });
                require(b.notes->toPlainText().isEmpty() &&
                            history.steps() == (full ? steps : steps + 2),
                        "reset and click", n);
            }
        }
    }

    using Bench::format;
    for (const Operation *pair : {reset, click}) {
        const double room = Bench::median(pair[0].micros);
        const double full = Bench::median(pair[1].micros);
        Bench::row(pair[1].name,
                   format("median %.1f / p99 %.1f us", full, Bench::quantile(pair[1].micros, 0.99)),
                   format("median %.1f / p99 %.1f us (with room)", room,
                          Bench::quantile(pair[0].micros, 0.99)),
                   format("%.2fx", full / room), "<= 1.2x with room", full / room <= 1.2);
    }
    Bench::note(format("history: %d blocks of %d resets and clicks on a full history (%d steps, "
                       "%.2f MB) and on a fresh one, alternately",
                       blocks, measuredPerBlock, ScoreHistory::stepLimit,
                       ScoreHistory::byteLimit / (1024.0 * 1024.0)));
}

// A preset click on a count of 10 digits, which is drawn in a smaller font than its label's,
// against one on a short count that fits; and a repaint of the count that changes nothing, as an
// exposed or uncovered window asks for. The two boards take turns, so that both see the same load.
void countLengths(int cycles)
{
    Board shortCount;
    Board longCount;
    longCount.driver.enter(longCount.driver.price(LeftSide), QStringLiteral("1000000000"));
    longCount.driver.clickStep(LeftSide, Step::Plus);
    QCoreApplication::processEvents();
    PaintCounter paints[2] = {PaintCounter(longCount.count), PaintCounter(shortCount.count)};
    // Of each pair, the long count first.
    Operation click[2] = {{"preset click +1, count of 10 digits", {}}, {"", {}}};
    Operation repaint[2] = {{"repaint of an unchanged count of 10 digits", {}}, {"", {}}};
    for (int cycle = -100; cycle < cycles; ++cycle) {
        if (cycle == 0) {
            for (Operation *operation : {click, click + 1, repaint, repaint + 1})
                operation->micros.clear();
        }
        for (const int k : {0, 1}) {
            Board &b = k == 0 ? longCount : shortCount;
            const QString after = QString::number(b.count->text().toInt() + 1);
            measure(click[k].micros, [&] { b.click(b.preset); });
            require(b.count->text() == after, "click", cycle);
            const int paintsBefore = paints[k].paints;
            measure(repaint[k].micros, [&] {
                b.count->repaint();
                QCoreApplication::processEvents();
            });
            require(paints[k].paints > paintsBefore, "repaint", cycle);
        }
    }
    const QFont fitted = TextFitting::of(longCount.count)->shownFont();
    require(longCount.count->text().size() == 10 && fitted != longCount.count->font(),
            "fitting the long count", cycles);
    require(TextFitting::of(shortCount.count)->shownFont() == shortCount.count->font(),
            "leaving the short count as it is", cycles);

    using Bench::format;
    const auto shortLength = static_cast<long long>(shortCount.count->text().size());
    for (const Operation *pair : {click, repaint}) {
        const double median = Bench::median(pair[0].micros);
        const double p99 = Bench::quantile(pair[0].micros, 0.99);
        const double baseMedian = Bench::median(pair[1].micros);
        const double baseP99 = Bench::quantile(pair[1].micros, 0.99);
        Bench::row(
            pair[0].name, format("median %.1f / p99 %.1f us", median, p99),
            format("median %.1f / p99 %.1f us (%lld digits)", baseMedian, baseP99, shortLength),
            format("%.2fx / %.2fx", median / baseMedian, p99 / baseP99),
            "median <= 1.05x short count", median / baseMedian <= 1.05);
    }
    Bench::note(format("count lengths: %d cycles of a click and a repaint on each board in turn "
                       "after 100 unmeasured",
                       cycles));
}

} // namespace

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int warmUpCycles = 100;
    const int window = std::min(1000, cycles / 2);
    if (cycles < 2) {
        std::fprintf(stderr, "usage: %s [cycles >= 2]\n", argv[0]);
        return 2;
    }

    Widget scoreboard;
    BoardDriver board;
    const QStringList missing = board.attach(&scoreboard);
    require(missing.isEmpty(), qPrintable("finding " + missing.join(", ")), 0);
    require(board.present(Presentation::Shown), "showing the scoreboard", 0);
    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    QPushButton *preset = board.presetButton(LeftSide, 1);
    QLabel *count = board.count(LeftSide);
    QLabel *giftName = board.giftName(LeftSide);
    std::vector<QLabel *> gifts;
    gifts.reserve(giftCount);
    for (int k = 0; k < giftCount; ++k)
        gifts.push_back(board.giftLabel(k));

    PaintCounter countPaints(count), chooserPaints(chooser), previewPaints(preview);
    QObject sink;

    Operation roundTrip {"empty event round trip (baseline)", {}};
    Operation presetClick {"preset click +1 incl. repaint of the count", {}};
    Operation rightClick {"right click -> chooser visible", {}};
    Operation chooserShown {"right click -> chooser visible and painted", {}};
    Operation hover {"hover: enter + move -> preview moved, refilled, painted", {}};
    Operation pick {"pick: left click -> gift set, preview and chooser closed", {}};
    Operation *operations[] = {&presetClick, &rightClick, &chooserShown, &hover, &pick};
    for (Operation *operation : operations)
        operation->micros.reserve(cycles);
    roundTrip.micros.reserve(cycles);

    long rssBeforeKb = 0;
    double heapBeforeMb = 0;
    // RSS and heap in use every tenth of the run: a leak climbs steadily, a cache filling up
    // levels off, and RSS that grows while the heap does not is fragmentation or touched pages
    // of mapped files (fonts), not a leak.
    std::string rssTrail, heapTrail;
    QLabel *previous = gifts.front();
    for (int cycle = -warmUpCycles; cycle < cycles; ++cycle) {
        if (cycle == 0) {
            for (Operation *operation : operations)
                operation->micros.clear();
            roundTrip.micros.clear();
            rssBeforeKb = Bench::statusKb("VmRSS");
            heapBeforeMb = Bench::heapInUseMb();
        }

        if (cycle > 0 && cycle % std::max(1, cycles / 10) == 0) {
            rssTrail += Bench::format(" %.1f", Bench::statusKb("VmRSS") / 1024.0);
            heapTrail += Bench::format(" %.2f", Bench::heapInUseMb());
        }

        auto start = Clock::now();
        QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        roundTrip.micros.push_back(microsecondsSince(start));

        const QString expectedCount = QString::number(count->text().toInt() + 1);
        int paintsBefore = countPaints.paints;
        start = Clock::now();
        QTest::mouseClick(preset, Qt::LeftButton);
        QCoreApplication::processEvents();
        presetClick.micros.push_back(microsecondsSince(start));
        require(count->text() == expectedCount && countPaints.paints > paintsBefore, "preset click",
                cycle);

        // A few points on the gift name, so that the chooser moves as well as shows.
        const int step = cycle + warmUpCycles;
        const QPoint at(4 + step % 5 * 6, giftName->height() / 2);
        paintsBefore = chooserPaints.paints;
        start = Clock::now();
        QTest::mouseRelease(giftName, Qt::RightButton, {}, at);
        const bool shown = chooser->isVisible();
        rightClick.micros.push_back(microsecondsSince(start));
        QCoreApplication::processEvents();
        chooserShown.micros.push_back(microsecondsSince(start));
        require(shown && chooserPaints.paints > paintsBefore, "right click", cycle);

        // Every gift in turn, at a height that changes, so that each hover refills and moves.
        QLabel *gift = gifts[static_cast<std::size_t>(step) % gifts.size()];
        const QPoint inside(gift->width() / 2, 5 + step % 7 * 5);
        const QPoint global = gift->mapToGlobal(inside);
        const QPoint previewAt = preview->pos();
        paintsBefore = previewPaints.paints;
        start = Clock::now();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(previous, &leave);
        QEnterEvent enter(inside, gift->window()->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(gift, &enter);
        QMouseEvent move(QEvent::MouseMove, inside, global, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(gift, &move);
        QCoreApplication::processEvents();
        hover.micros.push_back(microsecondsSince(start));
        require(preview->isVisible() && previewPaints.paints > paintsBefore &&
                    preview->pos() != previewAt,
                "hover", cycle);
        previous = gift;

        start = Clock::now();
        QTest::mouseClick(gift, Qt::LeftButton, {}, inside);
        QCoreApplication::processEvents();
        pick.micros.push_back(microsecondsSince(start));
        require(!chooser->isVisible() && !preview->isVisible() &&
                    giftName->text() == gift->toolTip(),
                "pick", cycle);
    }
    const long rssAfterKb = Bench::statusKb("VmRSS");
    const double heapAfterMb = Bench::heapInUseMb();
    // What RSS keeps once free heap pages go back to the system: growth that vanishes here is
    // fragmentation of freed memory, not memory still held.
    malloc_trim(0);
    const long rssTrimmedKb = Bench::statusKb("VmRSS");

    using Bench::format;
    const double baseline = Bench::median(roundTrip.micros);
    Bench::note(format("operations: %d cycles after %d unmeasured, offscreen platform; baseline "
                       "= median empty posted-event round trip %.2f us (mean %.2f, p99 %.2f)",
                       cycles, warmUpCycles, baseline, Bench::mean(roundTrip.micros),
                       Bench::quantile(roundTrip.micros, 0.99)));
    for (const Operation *operation : operations) {
        const std::vector<double> &micros = operation->micros;
        const double median = Bench::median(micros);
        const double p99 = Bench::quantile(micros, 0.99);
        Bench::row(
            operation->name,
            format("median %.1f / mean %.1f / p99 %.1f us", median, Bench::mean(micros), p99),
            format("%.2f us round trip", baseline), format("%.0fx", median / baseline),
            "median < 1 ms", median < 1000);
        // Medians beside the means tell a slow-down from a burst of load on a shared machine.
        const std::vector<double> firstPart(micros.begin(), micros.begin() + window);
        const std::vector<double> lastPart(micros.end() - window, micros.end());
        const double first = Bench::mean(firstPart), last = Bench::mean(lastPart);
        Bench::row(format("  growth: mean of last %d vs first %d", window, window),
                   format("%.1f us (median %.1f)", last, Bench::median(lastPart)),
                   format("%.1f us (median %.1f)", first, Bench::median(firstPart)),
                   format("%.2fx", last / first), "<= 1.1x", last / first <= 1.1);
    }
    const double growthMb = (rssAfterKb - rssBeforeKb) / 1024.0;
    Bench::note(
        format("operations: RSS in MB at cycle 0, every tenth, end: %.1f", rssBeforeKb / 1024.0) +
        rssTrail + format(" %.1f", rssAfterKb / 1024.0));
    Bench::note(
        format("operations: heap in use in MB at cycle 0, every tenth, end: %.2f", heapBeforeMb) +
        heapTrail + format(" %.2f", heapAfterMb));
    Bench::row(format("RSS growth over %d cycles (all steps)", cycles),
               format("%+.2f MB (%+.2f MB after malloc_trim)", growthMb,
                      (rssTrimmedKb - rssBeforeKb) / 1024.0),
               format("%.1f MB before", rssBeforeKb / 1024.0),
               format("%.3fx", double(rssAfterKb) / rssBeforeKb), "<= 1 MB", growthMb <= 1.0);
    const double heapGrowthMb = heapAfterMb - heapBeforeMb;
    Bench::row(format("heap in use growth over %d cycles (all steps)", cycles),
               format("%+.2f MB", heapGrowthMb), format("%.2f MB before", heapBeforeMb),
               format("%.3fx", heapAfterMb / heapBeforeMb), "<= 1 MB", heapGrowthMb <= 1.0);

    scoreboard.hide();
    notesLengths(std::max(200, cycles / 50));
    fullHistory(std::max(2, cycles / 10000));
    countLengths(std::max(200, cycles / 50));
    return 0;
}
