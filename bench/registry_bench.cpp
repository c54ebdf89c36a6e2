// The log switch is read at every log statement: reg_get_dword of "Log" (open or create the key,
// two queries, close). Its cost is given in stat() calls of the registry file, measured in the
// same run, for the usual case (nothing changed since the last call) and for the first call after
// another connection committed.
#include "platform/registry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";
constexpr int batch = 32;

// A temporary device root, made the process's CE_ROOT while it lives.
class ScratchRoot {
public:
    ScratchRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hp-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            root_ = pattern;
            ::setenv("CE_ROOT", root_.c_str(), 1);
        }
    }
    ~ScratchRoot() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    std::string registry_file() const { return (root_ / "registry.db").string(); }

private:
    std::filesystem::path root_;
};

double stat_time(const std::string& file) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(file.c_str(), &info));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void RegGetDwordInStatCalls(benchmark::State& state) {
    ScratchRoot root;
    if (!reg_set_dword(talo, u"Log", 1)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    const std::string file = root.registry_file();
    double reg_seconds = 0;
    double stat_seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            DWORD value = 0;
            benchmark::DoNotOptimize(reg_get_dword(talo, u"Log", value));
        }
        reg_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        stat_seconds += stat_time(file);
    }
    state.counters["stat_calls"] = reg_seconds / stat_seconds;
}
BENCHMARK(RegGetDwordInStatCalls);

void RegGetDwordAfterACommitInStatCalls(benchmark::State& state) {
    ScratchRoot root;
    if (!reg_set_dword(talo, u"Log", 1)) {
        state.SkipWithError("cannot write the registry");
        return;
    }
    const std::string file = root.registry_file();
    sqlite3* other = nullptr;
    if (sqlite3_open(file.c_str(), &other) != SQLITE_OK) {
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
        stat_seconds += stat_time(file);
    }
    sqlite3_close(other);
    state.counters["stat_calls"] = reg_seconds / stat_seconds;
}
BENCHMARK(RegGetDwordAfterACommitInStatCalls);

} // namespace

BENCHMARK_MAIN();
