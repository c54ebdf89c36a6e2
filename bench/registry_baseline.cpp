/*
 * Builds a throwaway root and fixes the registry path at construction, so the timed loop builds no
 * strings.
 */
#include "registry_baseline.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

RegistryBaseline::RegistryBaseline(const char* pattern) {
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    // mkdtemp fills in the name in place; if it fails, root_ stays empty and made() returns false.
    if (::mkdtemp(path.data())) {
        root_ = path;
        ::setenv("CE_ROOT", root_.c_str(), 1);
    }
    registry_file_ = (root_ / "registry.db").string();
}

RegistryBaseline::~RegistryBaseline() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, error);
}

double RegistryBaseline::stat_seconds(int calls) const {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(registry_file_.c_str(), &info));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}
