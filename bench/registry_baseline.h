// The yardstick of the registry benchmarks: a temporary device root, made the process's CE_ROOT
// while it lives, and the time of stat() calls of its registry file, measured in the same run as
// the figure it divides.
#pragma once

#include <filesystem>
#include <string>

class RegistryBaseline {
public:
    // Makes the root in the temporary folder from `pattern`, a folder name ending in XXXXXX.
    explicit RegistryBaseline(const char* pattern);
    ~RegistryBaseline();
    RegistryBaseline(const RegistryBaseline&) = delete;
    RegistryBaseline& operator=(const RegistryBaseline&) = delete;

    bool made() const { return !root_.empty(); }
    const std::string& registry_file() const { return registry_file_; }

    // Seconds taken by `calls` stat() calls of the registry file.
    double stat_seconds(int calls) const;

private:
    std::filesystem::path root_;
    std::string registry_file_;
};
