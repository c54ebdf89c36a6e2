// Pairs of benchmarks, each printed as one line: ours, its baseline and the ratio of their best
// times (the baseline's divided by ours, so above 1.0x is faster than the baseline).
#pragma once

#include "ratio_reporter.h"

#include <string>
#include <vector>

class RatioTable {
public:
    void add(std::string ours, std::string baseline);
    // The pairs that were both run, in the order they were added.
    void print(const RatioReporter& times) const;

private:
    struct Pair {
        std::string ours;
        std::string baseline;
    };
    std::vector<Pair> pairs_;
};
