// Every log statement begins with get_log, which reads the "Log" switch from the registry even
// while the log is off. Its cost with the log off is given in stat() calls of the registry file,
// measured in the same run: once with no "Log" value (a device as installed) and once with "Log"
// set to 0.
#include "platform/log.h"
#include "platform/registry.h"
#include "registry_baseline.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";
constexpr int batch = 32;

// state.range(0): 0 = no "Log" value, 1 = "Log" = 0.
void GetLogOffInStatCalls(benchmark::State& state) {
    RegistryBaseline device("hp-log-bench-XXXXXX");
    if (!device.made()) {
        state.SkipWithError("cannot make a device root");
        return;
    }
    if (state.range(0) == 1 && !reg_set_dword(talo, u"Log", 0)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    get_log(); // makes the key (and the registry file) and the null sink
    if (is_log_enabled()) {
        state.SkipWithError("the log is on");
        return;
    }
    double log_seconds = 0;
    double stat_seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            benchmark::DoNotOptimize(&get_log());
        }
        log_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        stat_seconds += device.stat_seconds(batch);
    }
    state.counters["stat_calls"] = log_seconds / stat_seconds;
}
BENCHMARK(GetLogOffInStatCalls)->ArgName("log_value_0")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
