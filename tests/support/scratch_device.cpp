#include "tests/support/scratch_device.h"

#include "platform/log.h"
#include "platform/registry.h"

#include "ce/device/device_root.h"
#include "ce/kernel/msg_queue.h"

#include <mqueue.h>

#include <cstdlib>
#include <stdexcept>

namespace test {
namespace {

constexpr const char* log_key = "HKEY_CURRENT_USER\\Software\\TALO";

} // namespace

ScratchDevice::ScratchDevice() {
    if (const char* previous = std::getenv("CE_ROOT")) {
        previous_root_ = previous;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "hp-device-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a scratch device root");
    }
    root_ = pattern;
    for (const char* folder :
         {"Program Files/Hearthpane", "Windows/Start Menu/Programs", "My Documents", "Temp"}) {
        std::filesystem::create_directories(root_ / folder);
    }
    ::setenv("CE_ROOT", root_.c_str(), 1);
}

ScratchDevice::~ScratchDevice() {
    std::error_code error;
    if (auto runtime = ce::runtime_dir()) {
        // A queue outlives a reader that was killed, and the host keeps only so many.
        for (const auto& queue : ce::msg_queue_host_names()) {
            ::mq_unlink(queue.c_str());
        }
        std::filesystem::remove_all(*runtime, error);
    }
    // The log is process-wide: one left on would keep writing into this root's \Temp, and the
    // next test's device would see its open file and its switch. Switched off here, it closes.
    if (is_log_enabled()) {
        reg_set_dword(log_key, u"Log", 0);
        get_log();
    }
    if (previous_root_) {
        ::setenv("CE_ROOT", previous_root_->c_str(), 1);
    } else {
        ::unsetenv("CE_ROOT");
    }
    std::filesystem::remove_all(root_, error);
}

std::filesystem::path test_program(const std::string& name) {
    return std::filesystem::path(HP_TEST_PROGRAM_DIR) / name;
}

} // namespace test
