#!/usr/bin/env python3
"""Where a start-up probe's time goes, from process start to its first painted frame.

Reads `perf record --call-graph dwarf -e cpu-clock` files of one probe (scripts/startup-trace.sh
makes them) and charges every sample to the first phase whose function is on its stack, in the
order below: the CPU time of each phase, per run, and the libraries it was spent in. Samples
of a second thread are charged to their own phase, so phases can add up to more than the time
from start to first paint.

    startup_phases.py PERF.DATA...
"""
import collections
import subprocess
import sys

# (function on the stack, phase), the innermost first.
PHASES = [
    ("GiftPicturePreload::decodeWaiting", "gift pictures, second thread"),
    ("GiftPicturePreload", "gift pictures, GUI thread"),
    ("giftPicture(", "gift pictures, GUI thread"),
    ("Picture::Picture", "chooser: the rest"),
    ("Zoom::Zoom", "preview"),
    ("Ui_Widget::setupUi", "scoreboard form"),
    ("Widget::Widget", "scoreboard: the rest"),
    ("QApplication::QApplication", "application object"),
    ("QWidget::show", "show: native window"),
    ("QWidget::setVisible", "show: native window"),
    ("QCoreApplication::exec", "event loop to the first paint"),
    ("main", "main: the rest"),
    ("_dl_start", "dynamic loader"),
    ("", "unattributed (incomplete stack)"),
]


def samples(path):
    script = subprocess.run(["perf", "script", "-i", path, "-F", "ip,sym,dso"],
                            capture_output=True, text=True, check=True).stdout
    for block in script.split("\n\n"):
        frames = [line.strip() for line in block.strip().splitlines() if line.strip()]
        if frames:
            yield frames


def main(paths):
    if not paths:
        sys.exit(__doc__)
    rate = 5000  # samples per second, as startup-trace.sh records them
    spent = collections.Counter()
    where = collections.defaultdict(collections.Counter)
    for path in paths:
        for frames in samples(path):
            stack = " | ".join(frames)
            phase = next(name for key, name in PHASES if key in stack)
            spent[phase] += 1
            library = frames[0].rsplit("(", 1)[-1].rstrip(")").rsplit("/", 1)[-1]
            where[phase][library] += 1
    runs = len(paths)
    per_run = lambda count: 1000.0 * count / rate / runs
    for phase in dict.fromkeys(name for _, name in PHASES):
        if spent[phase]:
            top = ", ".join(f"{lib} {per_run(n):.1f}" for lib, n in where[phase].most_common(4))
            print(f"{per_run(spent[phase]):7.1f} ms  {phase:32} {top}")
    print(f"{per_run(sum(spent.values())):7.1f} ms  CPU time in all, per run ({runs} runs)")


if __name__ == "__main__":
    main(sys.argv[1:])
