// The log switch is read at every log statement: reg_get_dword of "Log" (open or create the key,
// two queries, close). Its cost is given in stat() calls of the registry file, measured in the
// same run, for the usual case (nothing changed since the last call) and for the first call after
// another connection committed.
#include "platform/registry.h"
#include "registry_baseline.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";
constexpr int batch = 32;

void RegGetDwordInStatCalls(benchmark::State& state) {
    RegistryBaseline device("hp-bench-XXXXXX");
    if (!reg_set_dword(talo, u"Log", 1)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    double reg_seconds = 0;
    double stat_seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            DWORD value = 0;
            benchmark::DoNotOptimize(reg_get_dword(talo, u"Log", value));
        }
        reg_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        stat_seconds += device.stat_seconds(batch);
    }
    state.counters["stat_calls"] = reg_seconds / stat_seconds;
}
BENCHMARK(RegGetDwordInStatCalls);

void RegGetDwordAfterACommitInStatCalls(benchmark::State& state) {
    RegistryBaseline device("hp-bench-XXXXXX");
    if (!reg_set_dword(talo, u"Log", 1)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    sqlite3* other = nullptr;
    if (sqlite3_open(device.registry_file().c_str(), &other) != SQLITE_OK) {
        sqlite3_close(other);
        state.SkipWithError("cannot open a second connection");
        return;
    }
    sqlite3_busy_timeout(other, 5000);
    double reg_seconds = 0;
    double stat_seconds = 0;
    std::int64_t round = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            const std::string update =
                "UPDATE key_values SET data = " + std::to_string(++round) + " WHERE folded = 'log'";
            sqlite3_exec(other, update.c_str(), nullptr, nullptr, nullptr);
            const auto start = Clock::now();
            DWORD value = 0;
            benchmark::DoNotOptimize(reg_get_dword(talo, u"Log", value));
            reg_seconds += std::chrono::duration<double>(Clock::now() - start).count();
            if (value != static_cast<DWORD>(round)) {
                state.SkipWithError("a stale value was read");
            }
        }
        stat_seconds += device.stat_seconds(batch);
    }
    sqlite3_close(other);
    state.counters["stat_calls"] = reg_seconds / stat_seconds;
}
BENCHMARK(RegGetDwordAfterACommitInStatCalls);

} // namespace

BENCHMARK_MAIN();
