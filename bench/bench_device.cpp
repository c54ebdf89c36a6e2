/*
 * Builds a private device root under the system's temporary folder from the built one, points
 * CE_ROOT at it for the process, and deletes the whole tree in the destructor.
 */
#include "bench_device.h"

#include <cstdlib>

namespace fs = std::filesystem;

BenchDevice::BenchDevice(const fs::path& built, const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp rewrites the X's in place, hence the writable string; on failure root_ stays empty
    // and the destructor removes nothing.
    if (!::mkdtemp(pattern.data())) {
        return;
    }
    root_ = pattern;
    std::error_code error;
    fs::create_directories(root_ / "Windows", error);
    fs::create_directories(root_ / "Temp", error);
    fs::copy(built / "Program Files", root_ / "Program Files", fs::copy_options::recursive, error);
    for (const char* program : {"standin.exe", "standin.exe.res"}) {
        fs::copy(built / "Windows" / program, root_ / "Windows" / program,
                 fs::copy_options::recursive, error);
    }
    made_ = !error;
    ::setenv("CE_ROOT", root_.c_str(), 1);
}

BenchDevice::~BenchDevice() {
    std::error_code error;
    if (!root_.empty()) {
        fs::remove_all(root_, error);
    }
}
