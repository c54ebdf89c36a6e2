/*
 * Keeps the lowest time per function name as the library delivers runs, then passes itself to the
 * table callback in Finalize(), which reads the figures back through best() and ratio(). The table
 * therefore sees results only after the runs are in.
 */
#include "ratio_reporter.h"

#include <cstdio>
#include <utility>

RatioReporter::RatioReporter(Table table)
    : table_(std::move(table)) {}

bool RatioReporter::ReportContext(const Context&) {
    // False would make the library skip the benchmarks.
    return true;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            failed_.push_back(run.benchmark_name());
            continue;
        }
        // Aggregates such as a standard deviation are not timings, and a small one would replace
        // the real best.
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        // The fastest repetition: other work on the machine only ever slows a run down.
        const double seconds = run.GetAdjustedRealTime();
        // Leaves out arguments and repetition suffixes, so registrations sharing a name share one
        // entry: times of 5, 4 and 6 leave 4.
        const std::string name = run.run_name.function_name;
        const auto known = seconds_.find(name);
        if (known == seconds_.end() || seconds < known->second) {
            seconds_[name] = seconds;
        }
    }
}

void RatioReporter::Finalize() {
    table_(*this);
    for (const std::string& name : failed_) {
        std::printf("failed: %s\n", name.c_str());
    }
}

std::optional<double> RatioReporter::best(const std::string& name) const {
    const auto time = seconds_.find(name);
    if (time == seconds_.end()) {
        return std::nullopt;
    }
    return time->second;
}

std::optional<double> RatioReporter::ratio(const std::string& ours,
                                           const std::string& baseline) const {
    const std::optional<double> our_time = best(ours);
    const std::optional<double> baseline_time = best(baseline);
    if (!our_time || !baseline_time) {
        return std::nullopt;
    }
    // Both times must be in the same unit: a baseline of 6 over ours of 2 gives 3.0.
    return *baseline_time / *our_time;
}

int run_ratio_benchmarks(int argc, char** argv, const std::function<void()>& register_all,
                         std::function<void(const RatioReporter&)> table) {
    benchmark::Initialize(&argc, argv);
    register_all();
    RatioReporter reporter(std::move(table));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
