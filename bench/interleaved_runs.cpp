/*
 * Collects named callables and registers them with Google Benchmark, going through the whole list
 * once per round, so each name is registered 15 times.
 */
#include "interleaved_runs.h"

#include <benchmark/benchmark.h>

void InterleavedRuns::add(std::string name, std::function<void()> draw) {
    runs_.emplace_back(std::move(name), std::move(draw));
}

void InterleavedRuns::register_rounds() const {
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, draw] : runs_) {
            // The callable is captured by value, so the registered benchmark still works after the
            // InterleavedRuns object, a local in its callers, is gone.
            benchmark::RegisterBenchmark(name.c_str(),
                                         [draw](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 draw();
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->UseRealTime()
                ->MinTime(0.05)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}
