#ifndef BENCHUTIL_H
#define BENCHUTIL_H

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <malloc.h>

// Shared by the benchmark programs: memory figures from /proc, order statistics, and the
// tab-separated rows that scripts/bench.sh turns into one table.
namespace Bench {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 where the system has none.
inline long statusKb(const char *field)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kb = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kb = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// Bytes handed out by malloc and not yet freed, mapped blocks included, in MB.
inline double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Nearest-rank quantile, q in [0, 1]; sorts a copy.
inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * values.size()));
    return values[rank == 0 ? 0 : rank - 1];
}

inline double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

inline double mean(std::vector<double>::const_iterator first,
                   std::vector<double>::const_iterator last)
{
    return first == last ? NAN : std::accumulate(first, last, 0.0) / (last - first);
}

inline double mean(const std::vector<double> &values)
{
    return mean(values.begin(), values.end());
}

inline std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
inline std::string format(const char *pattern, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

// One line of the table: what was measured, the figure, the baseline it is compared with, the
// ratio, the target and whether the target is met.
// The verdict is "yes", "NO", or "-" for a figure without a target of its own.
inline void row(const std::string &figure, const std::string &measured, const std::string &baseline,
                const std::string &ratio, const std::string &target, const char *verdict)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), baseline.c_str(),
                ratio.c_str(), target.c_str(), verdict);
    std::fflush(stdout);
}

inline void row(const std::string &figure, const std::string &measured, const std::string &baseline,
                const std::string &ratio, const std::string &target, bool met)
{
    row(figure, measured, baseline, ratio, target, met ? "yes" : "NO");
}

// A line printed under the table, for details that do not fit a row.
inline void note(const std::string &text)
{
    std::printf("note\t%s\n", text.c_str());
    std::fflush(stdout);
}

} // namespace Bench

#endif // BENCHUTIL_H
