// Accuracy of a real 20-second countdown: typed into the seconds field, started by a click on
// the start button, timed until the centre label shows "VS" again (nominal 21 s: twenty ticks
// down to "0", then one more). A bare precise 1 s timer started at the same moment in the same
// event loop is the baseline: what any timer gets on this machine.
#include "benchutil.h"
#include "boarddriver.h"
#include "boardtexts.h"
#include "highdpi.h"
#include "widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int ticks = 21;

struct Accuracy
{
    double driftMs; // end against nominal
    double worstTickMs; // largest |tick - k * 1000 ms|
    double intervalSdMs; // spread of the tick-to-tick intervals
};

Accuracy accuracyOf(const std::vector<qint64> &tickNs)
{
    Accuracy result {(tickNs.back() - ticks * 1000000000LL) / 1e6, 0, 0};
    std::vector<double> intervals;
    qint64 previous = 0;
    for (std::size_t k = 0; k < tickNs.size(); ++k) {
        const double offset = (tickNs[k] - qint64(k + 1) * 1000000000LL) / 1e6;
        result.worstTickMs = std::max(result.worstTickMs, std::abs(offset));
        intervals.push_back((tickNs[k] - previous) / 1e6);
        previous = tickNs[k];
    }
    const double mean = Bench::mean(intervals);
    double squares = 0;
    for (double interval : intervals)
        squares += (interval - mean) * (interval - mean);
    result.intervalSdMs = std::sqrt(squares / intervals.size());
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);

    Widget window;
    BoardDriver board;
    const QStringList missing = board.attach(&window);
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "bench_countdown: the scoreboard has no %s\n",
                     qPrintable(missing.join(", ")));
        return 1;
    }
    if (!board.present(Presentation::Shown)) {
        std::fprintf(stderr, "bench_countdown: the scoreboard was never exposed\n");
        return 1;
    }
    board.enter(board.seconds(), QStringLiteral("20"));
    if (board.secondsText() != QLatin1String("20")) {
        std::fprintf(stderr, "bench_countdown: could not type the length\n");
        return 1;
    }

    QElapsedTimer clock;
    std::vector<qint64> boardTicks, bareTicks;
    // Connected after the window's own tick, so the label has already changed when this runs.
    bool ended = false;
    QTimer bare;
    const auto quitWhenBothDone = [&] {
        if (ended && bareTicks.size() == ticks)
            app.quit();
    };
    QObject::connect(window.countdownTimer(), &QTimer::timeout, &app, [&] {
        boardTicks.push_back(clock.nsecsElapsed());
        ended = board.centreText() == BoardTexts::idleCentre;
        quitWhenBothDone();
    });
    bare.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bare, &QTimer::timeout, &app, [&] {
        bareTicks.push_back(clock.nsecsElapsed());
        if (bareTicks.size() == ticks)
            bare.stop();
        quitWhenBothDone();
    });
    QTimer::singleShot((ticks + 10) * 1000, &app, &QCoreApplication::quit);

    clock.start();
    board.clickCountdown();
    bare.start(1000);
    app.exec();

    if (boardTicks.size() != ticks || bareTicks.size() != ticks) {
        std::fprintf(stderr, "bench_countdown: %zu countdown ticks and %zu bare ticks, not %d\n",
                     boardTicks.size(), bareTicks.size(), ticks);
        return 1;
    }
    const Accuracy board20 = accuracyOf(boardTicks), baseline = accuracyOf(bareTicks);
    using Bench::format;
    Bench::row("countdown 20 s: click -> \"VS\", drift from nominal 21 s",
               format("%+.1f ms (%.3f s)", board20.driftMs, boardTicks.back() / 1e9),
               format("%+.1f ms (bare 1 s precise timer)", baseline.driftMs),
               format("%.5fx of 21 s", boardTicks.back() / 1e9 / ticks), "|drift| < 50 ms",
               std::abs(board20.driftMs) < 50);
    Bench::row("countdown per-tick jitter: worst |tick - k s|, interval sd",
               format("%.2f ms, sd %.2f ms", board20.worstTickMs, board20.intervalSdMs),
               format("%.2f ms, sd %.2f ms (bare)", baseline.worstTickMs, baseline.intervalSdMs),
               "-", "none of its own", "-");
    return 0;
}
