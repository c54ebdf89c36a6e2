// A benchmark reporter that prints nothing while the benchmarks run: it keeps each benchmark's
// best time per iteration over all its runs, and at the end prints the table its owner lays out
// from those times, followed by the benchmarks that failed.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter;

// The body of a benchmark program's main: registers its benchmarks, runs them through a
// RatioReporter and prints `table` at the end.
int run_ratio_benchmarks(int argc, char** argv, const std::function<void()>& register_all,
                         std::function<void(const RatioReporter&)> table);

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    // Prints the table at the end of the run, reading the times through ratio().
    using Table = std::function<void(const RatioReporter&)>;

    explicit RatioReporter(Table table);

    bool ReportContext(const Context&) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The best time of `baseline` divided by the best time of `ours` (above 1.0: ours is faster),
    // or nothing when either was not run.
    std::optional<double> ratio(const std::string& ours, const std::string& baseline) const;

    // The best time of one iteration of `name`, in its benchmark's time unit, or nothing when it
    // was not run.
    std::optional<double> best(const std::string& name) const;

private:
    Table table_;
    std::map<std::string, double> seconds_;
    std::vector<std::string> failed_;
};
