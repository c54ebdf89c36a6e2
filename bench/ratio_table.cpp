/*
 * Rows come from ratio(), so a pair lacking a recorded time on either side is left out without a
 * message, while the header still prints.
 */
#include "ratio_table.h"

#include <cstdio>

void RatioTable::add(std::string ours, std::string baseline) {
    pairs_.push_back({std::move(ours), std::move(baseline)});
}

void RatioTable::print(const RatioReporter& times) const {
    std::printf("%-24s %-30s %8s\n", "ours", "baseline", "ratio");
    for (const Pair& pair : pairs_) {
        if (const auto ratio = times.ratio(pair.ours, pair.baseline)) {
            std::printf("%-24s %-30s %7.2fx\n", pair.ours.c_str(), pair.baseline.c_str(), *ratio);
        }
    }
}
