// Memory over a long contest that keeps pasting long texts and resetting them: each cycle pastes
// a text of 100 kB into a host name (or the left notes) through the clipboard and Ctrl+V, then
// clicks "全部清空" (or "清空成员"). Heap in use and RSS are read before the first cycle and after
// every tenth of the run; once the score's undo history holds as much as its bound allows,
// nothing more should be kept. Qt's pixmap cache is switched off: the style fills it with a
// fresh button image at every press, up to its own 10 MB limit (bench/README.md), which would
// hide what the cycles keep. A few cycles run first, unmeasured, to load fonts and glyphs.
// Usage: bench_paste_reset [name|notes] [cycles, default 100] [kB per paste, default 100]
#include "benchutil.h"
#include "boarddriver.h"
#include "highdpi.h"
#include "widget.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <malloc.h>

namespace {

void require(bool condition, const char *what, int cycle)
{
    if (!condition) {
        std::fprintf(stderr, "bench_paste_reset: %s failed in cycle %d\n", what, cycle);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    const bool notes = argc > 1 && std::strcmp(argv[1], "notes") == 0;
    const int cycles = argc > 2 ? std::atoi(argv[2]) : 100;
    const int kilobytes = argc > 3 ? std::atoi(argv[3]) : 100;
    if ((argc > 1 && !notes && std::strcmp(argv[1], "name") != 0) || cycles < 10 || kilobytes < 1) {
        std::fprintf(stderr, "usage: %s [name|notes] [cycles >= 10] [kB >= 1]\n", argv[0]);
        return 2;
    }

    QPixmapCache::setCacheLimit(0);
    Widget window;
    BoardDriver board;
    const QStringList missing = board.attach(&window);
    require(missing.isEmpty(), qPrintable("finding " + missing.join(", ")), 0);
    require(board.present(Presentation::Shown), "showing the scoreboard", 0);
    QWidget *field = notes ? static_cast<QWidget *>(board.notes(LeftSide))
                           : static_cast<QWidget *>(board.hostName(LeftSide));
    QPushButton *reset = board.resetButton(notes ? Reset::Notes : Reset::All);
    const char *what = notes ? "left notes + 清空成员" : "host name + 全部清空";
    // The table's rows stay in ASCII, which keeps its columns aligned.
    const char *rowWhat = notes ? "the notes + clear members" : "a name + clear all";

    const int warmUpCycles = 3;
    const int tenth = std::max(1, cycles / 10);
    const int lastThird = cycles - cycles / 3;
    double heapBeforeMb = 0, heapAtLastThirdMb = 0;
    long rssBeforeKb = 0;
    std::string heapTrail, rssTrail;
    int pastedLength = 0;
    for (int cycle = -warmUpCycles; cycle < cycles; ++cycle) {
        if (cycle == 0) {
            heapBeforeMb = Bench::heapInUseMb();
            rssBeforeKb = Bench::statusKb("VmRSS");
        }
        // A text of its own each time, as an operator would paste, drawn from the same
        // characters, so that the glyphs cached while they are shown are all there after the
        // first cycles.
        const QString text = QString::number(cycle) + QLatin1Char(' ') +
            QStringLiteral("0123456789 ").repeated(kilobytes * 1000 / 11);
        QApplication::clipboard()->setText(text);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const QString pasted = BoardDriver::textOf(field);
        require(!pasted.isEmpty() && text.startsWith(pasted), "paste", cycle);
        pastedLength = pasted.size();

        QTest::mouseClick(reset, Qt::LeftButton);
        QCoreApplication::processEvents();
        require(BoardDriver::textOf(field).isEmpty(), "reset", cycle);

        if (cycle >= 0 && (cycle + 1) % tenth == 0) {
            heapTrail += Bench::format(" %.2f", Bench::heapInUseMb());
            rssTrail += Bench::format(" %.1f", Bench::statusKb("VmRSS") / 1024.0);
        }
        if (cycle + 1 == lastThird)
            heapAtLastThirdMb = Bench::heapInUseMb();
    }
    const double heapAfterMb = Bench::heapInUseMb();
    const long rssAfterKb = Bench::statusKb("VmRSS");
    malloc_trim(0);
    const long rssTrimmedKb = Bench::statusKb("VmRSS");

    using Bench::format;
    Bench::note(format("paste/reset (%s): %d cycles of a %d kB paste after %d unmeasured, "
                       "offscreen, pixmap cache off; the field keeps %d characters of a paste",
                       what, cycles, kilobytes, warmUpCycles, pastedLength));
    Bench::note(format("paste/reset (%s): heap in use in MB before, every tenth: %.2f", what,
                       heapBeforeMb) +
                heapTrail);
    Bench::note(format("paste/reset (%s): RSS in MB before, every tenth: %.1f", what,
                       rssBeforeKb / 1024.0) +
                rssTrail);
    const double heapGrowthMb = heapAfterMb - heapBeforeMb;
    Bench::row(format("heap growth, %d x paste %d kB into %s", cycles, kilobytes, rowWhat),
               format("%+.2f MB", heapGrowthMb), format("%.2f MB before", heapBeforeMb),
               format("%.3fx", heapAfterMb / heapBeforeMb), "<= 4 MB (undo history bound)",
               heapGrowthMb <= 4.0);
    const double lateGrowthMb = heapAfterMb - heapAtLastThirdMb;
    Bench::row(format("  flat: heap growth over the last %d cycles", cycles - lastThird),
               format("%+.2f MB", lateGrowthMb), format("%.2f MB", heapAtLastThirdMb),
               format("%.3fx", heapAfterMb / heapAtLastThirdMb), "<= 0.25 MB",
               lateGrowthMb <= 0.25);
    // Freed pages that the allocator keeps are not memory held: the target is read after a trim.
    const double rssGrowthMb = (rssAfterKb - rssBeforeKb) / 1024.0;
    const double rssTrimmedGrowthMb = (rssTrimmedKb - rssBeforeKb) / 1024.0;
    Bench::row(format("RSS growth, %d x paste %d kB into %s", cycles, kilobytes, rowWhat),
               format("%+.2f MB (%+.2f MB after malloc_trim)", rssGrowthMb, rssTrimmedGrowthMb),
               format("%.1f MB before", rssBeforeKb / 1024.0),
               format("%.3fx", double(rssAfterKb) / rssBeforeKb), "<= 4 MB after malloc_trim",
               rssTrimmedGrowthMb <= 4.0);
    return 0;
}
