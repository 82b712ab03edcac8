// What every benchmark program prints beside its figures: the machine's load average while it ran,
// and the median of several timed runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The fewest runs a printed median is taken from.
constexpr int kBenchMedianRuns = 5;

// The machine's 1-, 5- and 15-minute load averages as "load 1.23 0.98 0.70", or "load unknown"
// where the machine does not tell them. Read from the Linux kernel's file, natively and under Wine
// (through the Z: drive), at the moment of the call: print it beside each figure.
std::string BenchLoadText();

// The median of the values (the mean of the two middle ones for an even count); 0 for none.
double BenchMedian(std::vector<double> values);

// The milliseconds of each of `runs` timed runs of fn, in the order run (at least kBenchMedianRuns).
std::vector<double> BenchTimesMs(const std::function<void()>& fn, int runs = kBenchMedianRuns);

// The median in milliseconds of `runs` timed runs of fn (at least kBenchMedianRuns).
double BenchMedianMs(const std::function<void()>& fn, int runs = kBenchMedianRuns);
