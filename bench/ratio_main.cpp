/*
 * Runs a benchmark program start to finish: the library takes its flags from argv first, then
 * registration, then the run.
 */
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <utility>

int run_ratio_benchmarks(int argc, char** argv, void (*register_all)(),
                         RatioReporter::Table table) {
    benchmark::Initialize(&argc, argv);
    register_all();
    RatioReporter reporter(std::move(table));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
