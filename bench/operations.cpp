// Time per operation on the scoreboard, in process: a preset click, a right click that opens
// the chooser, a hover that moves and refills the preview, and a pick. One cycle does the four
// in the order an operator would; each step ends with processEvents() so that its repaints are
// inside the figure. An empty posted-event round trip is measured in the same cycles as the
// baseline. Usage: bench_operations [cycles]
#include "benchutil.h"
#include "highdpi.h"
#include "picture.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    Widget board;
    board.move(0, 0);
    board.show();
    if (!QTest::qWaitForWindowExposed(&board)) {
        std::fprintf(stderr, "bench_operations: the scoreboard was never exposed\n");
        return 1;
    }
    Picture *chooser = board.chooser();
    Zoom *preview = board.preview();
    auto *preset = board.findChild<QPushButton *>(QStringLiteral("pushButton11"));
    auto *count = board.findChild<QLabel *>(QStringLiteral("label_1"));
    auto *giftName = board.findChild<QLabel *>(QStringLiteral("label_l"));
    std::vector<QLabel *> gifts;
    for (int n = 101; n <= 147; ++n)
        gifts.push_back(chooser->findChild<QLabel *>(QStringLiteral("labelEx_%1").arg(n)));
    require(preset && count && giftName && !gifts.empty() && gifts.back(), "finding the widgets",
            0);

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
    return 0;
}
