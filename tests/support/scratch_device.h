// A fresh device root for one test: a temporary folder laid out like the device, made the
// process's CE_ROOT while the fixture lives, and removed afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test {

class ScratchDevice {
public:
    ScratchDevice();
    ~ScratchDevice();
    ScratchDevice(const ScratchDevice&) = delete;
    ScratchDevice& operator=(const ScratchDevice&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The host path of a device path written with '/' ("Temp/x.txt").
    std::filesystem::path host(const std::string& relative) const { return root_ / relative; }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_root_;
};

// Folder of the small programs that tests start as processes of their own.
std::filesystem::path test_program(const std::string& name);

} // namespace test
