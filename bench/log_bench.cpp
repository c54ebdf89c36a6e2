// Every log statement begins with get_log, which reads the "Log" switch from the registry even
// while the log is off. Its cost with the log off is given in stat() calls of the registry file,
// measured in the same run: once with no "Log" value (a device as installed) and once with "Log"
// set to 0.
#include "platform/log.h"
#include "platform/registry.h"

#include <benchmark/benchmark.h>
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
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hp-log-bench-XXXXXX").string();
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

    bool made() const { return !root_.empty(); }
    std::string registry_file() const { return (root_ / "registry.db").string(); }

private:
    std::filesystem::path root_;
};

// state.range(0): 0 = no "Log" value, 1 = "Log" = 0.
void GetLogOffInStatCalls(benchmark::State& state) {
    ScratchRoot root;
    if (!root.made()) {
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
    const std::string file = root.registry_file();
    double log_seconds = 0;
    double stat_seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            benchmark::DoNotOptimize(&get_log());
        }
        log_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            struct stat info {};
            benchmark::DoNotOptimize(::stat(file.c_str(), &info));
        }
        stat_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["stat_calls"] = log_seconds / stat_seconds;
}
BENCHMARK(GetLogOffInStatCalls)->ArgName("log_value_0")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
