// The load average and the median of timed runs that the benchmark programs print.
#include "bench/BenchStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// The kernel's file by its own path, then by Wine's drive for the root of the Unix file system: a
// Windows program under Wine sees Unix paths only through that drive, and a path starting with a
// slash would name the current drive's root.
constexpr const char* kLoadAveragePaths[] = {"/proc/loadavg", "Z:\\proc\\loadavg"};

bool ReadLoadAverages(const char* path, double (&averages)[3])
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    const int read = std::fscanf(file, "%lf %lf %lf", &averages[0], &averages[1], &averages[2]);
    std::fclose(file);
    return read == 3;
}

} // namespace

std::string BenchLoadText()
{
    double averages[3] = {};
    for (const char* path : kLoadAveragePaths) {
        if (!ReadLoadAverages(path, averages))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "load %.2f %.2f %.2f", averages[0], averages[1], averages[2]);
        return text;
    }
    return "load unknown";
}

double BenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

std::vector<double> BenchTimesMs(const std::function<void()>& fn, int runs)
{
    using BenchClock = std::chrono::steady_clock;
    std::vector<double> times;
    const int count = std::max(runs, kBenchMedianRuns);
    times.reserve(static_cast<std::size_t>(count));
    for (int run = 0; run < count; ++run) {
        const BenchClock::time_point start = BenchClock::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(BenchClock::now() - start).count());
    }
    return times;
}

double BenchMedianMs(const std::function<void()>& fn, int runs) { return BenchMedian(BenchTimesMs(fn, runs)); }
