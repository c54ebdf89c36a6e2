// The end of a test that ran the device's programs: every process whose program lies in the
// device root is killed, and the test process, their reaper, waits for them all.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace test {

inline void end_device_programs(const std::filesystem::path& root) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::error_code link_error;
        const auto exe = fs::read_symlink(entry.path() / "exe", link_error).string();
        if (!link_error && exe.rfind(root.string() + "/", 0) == 0) {
            ::kill(static_cast<pid_t>(std::stoi(entry.path().filename().string())), SIGKILL);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t reaped = ::waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0) {
            break; // no children left
        }
        if (reaped == 0) {
            std::this_thread::sleep_for(5ms);
        }
    }
}

} // namespace test
