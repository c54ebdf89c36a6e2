// A copy of the built device's programs, skin and languages (and the stand-in program) in a fresh
// temporary root, made the process's CE_ROOT while it lives and removed afterwards.
#pragma once

#include <filesystem>
#include <string>

class BenchDevice {
public:
    // `built` is the device root the build laid out; the copy's folder name begins with `name`.
    BenchDevice(const std::filesystem::path& built, const std::string& name);
    ~BenchDevice();
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    bool made() const { return made_; }
    std::filesystem::path host(const std::string& relative) const { return root_ / relative; }

private:
    std::filesystem::path root_;
    bool made_ = false;
};
