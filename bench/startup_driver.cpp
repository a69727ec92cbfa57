// Times start-up from outside: spawns the two probes in turn, takes wall time from the spawn
// until the probe reports its first painted frame, and compares the scoreboard with the empty
// window. Usage: bench_startup <label> <runs> <empty-probe> <scoreboard-probe>
#include "benchutil.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample
{
    double milliseconds = 0;
    long peakKb = 0; // VmHWM at the first paint
};

constexpr int reportTimeoutMs = 30000;

bool runOnce(const char *program, Sample &sample)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char *argv[] = {const_cast<char *>(program), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s\n", program);
        return false;
    }

    // Read until the probe's line is complete; the clock stops at its newline.
    std::string line;
    bool reported = false;
    while (!reported) {
        pollfd readable {fds[0], POLLIN, 0};
        const int waited = poll(&readable, 1, reportTimeoutMs);
        if (waited < 0 && errno == EINTR)
            continue;
        char buffer[256];
        const ssize_t got = waited > 0 ? read(fds[0], buffer, sizeof buffer) : -1;
        if (got <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(got));
        reported = line.find('\n') != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    if (!reported)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    if (!reported || line.compare(0, 8, "painted\t") != 0) {
        std::fprintf(stderr, "%s did not report a first paint within %d ms\n", program,
                     reportTimeoutMs);
        return false;
    }
    sample.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    sample.peakKb = std::strtol(line.c_str() + 8, nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <label> <runs> <empty-probe> <scoreboard-probe>\n",
                     argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    const int runs = std::atoi(argv[2]);
    const char *probes[2] = {argv[3], argv[4]};

    // Two unmeasured runs each fill the file and font caches, so that neither side pays for
    // the first touch of the disk.
    Sample sample;
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        for (const char *probe : probes) {
            if (!runOnce(probe, sample))
                return 1;
        }
    }

    // Interleaved in alternating order (ABBA...), so that drifting load hits both alike.
    std::vector<double> times[2], peaks[2];
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int which = run % 2 == 0 ? k : 1 - k;
            if (!runOnce(probes[which], sample))
                return 1;
            times[which].push_back(sample.milliseconds);
            peaks[which].push_back(sample.peakKb / 1024.0);
        }
    }

    using Bench::format;
    const double emptyMs = Bench::median(times[0]), boardMs = Bench::median(times[1]);
    const double startRatio = boardMs / emptyMs;
    Bench::row("start-up to first paint, " + label + ", median of " + std::to_string(runs),
               format("%.1f ms", boardMs), format("%.1f ms (empty 360x390 QWidget)", emptyMs),
               format("%.2fx", startRatio), "<= 1.15x", startRatio <= 1.15);

    const double emptyMb = Bench::median(peaks[0]), boardMb = Bench::median(peaks[1]);
    const double memoryLimit = 1.2 * emptyMb + 5;
    Bench::row("peak RSS (VmHWM) at first paint, " + label, format("%.1f MB", boardMb),
               format("%.1f MB (empty 360x390 QWidget)", emptyMb),
               format("%.2fx", boardMb / emptyMb), format("<= 1.2x + 5 MB (%.1f MB)", memoryLimit),
               boardMb <= memoryLimit);

    Bench::note(format("start-up %s: scoreboard min %.1f / max %.1f ms, empty min %.1f / max "
                       "%.1f ms",
                       label.c_str(), Bench::quantile(times[1], 0), Bench::quantile(times[1], 1),
                       Bench::quantile(times[0], 0), Bench::quantile(times[0], 1)));
    return 0;
}
