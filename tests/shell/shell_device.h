// A scratch device with the built shell and daemon in its program folder (with the default skin,
// the language files and the shell's icon), the log switched on and a headless 480 x 640 screen.
// Programs are started as processes of their own; whatever of the device still runs at the end
// is ended and reaped.
#pragma once

#include "ce/device/device_root.h"
#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/active_scheduler.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/device_programs.h"
#include "tests/support/eventually.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace shell_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path built_device = fs::path(HP_BIN_DIR).parent_path() / "device";
inline constexpr const char16_t* shell_class = u"TessaroClass_Hearthpane";

using test::eventually;

struct FoundWindows {
    std::u16string window_class;
    std::vector<HWND> windows;
};

// Handles every message waiting in this thread's queue, timers included.
inline void pump_all_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Moves the test clock to `tick` and runs the scheduler's timers that are due by then: its window
// timer runs on the real clock, so its message is posted here.
inline void run_timers_at(DWORD tick) {
    ce::set_test_tick_count(tick);
    PostMessageW(CActiveScheduler::instance()->window(), WM_TIMER, 1, 0);
    pump_all_messages();
}

inline BOOL collect_class(HWND window, LPARAM lparam) {
    auto* found = reinterpret_cast<FoundWindows*>(lparam);
    char16_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (found->window_class == name) {
        found->windows.push_back(window);
    }
    return TRUE;
}

inline std::vector<HWND> windows_of_class(const std::u16string& window_class) {
    FoundWindows found{window_class, {}};
    EnumWindows(collect_class, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

inline DWORD process_of(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Copies what the build laid out for the shell into the scratch device.
inline void install_shell_files(const test::ScratchDevice& device) {
    const fs::path from = built_device / "Program Files/Hearthpane";
    const fs::path to = device.host("Program Files/Hearthpane");
    for (const char* name : {"english.lng", "russian.lng"}) {
        fs::copy_file(from / name, to / name);
    }
    fs::copy(from / "skins", to / "skins", fs::copy_options::recursive);
}

class ShellDevice : public testing::Test {
protected:
    ShellDevice() {
        install_shell_files(device);
        const fs::path from = built_device / "Program Files/Hearthpane";
        const fs::path to = device.host("Program Files/Hearthpane");
        for (const char* name : {"Hearthpane.exe", "Lullwatch.exe"}) {
            fs::copy_file(from / name, to / name);
        }
        fs::copy(from / "Hearthpane.exe.res", to / "Hearthpane.exe.res",
                 fs::copy_options::recursive);
        // Later starts come from a copy of the same program, so that they keep a log of their
        // own (a second start of the very file finds its log held and logs nowhere).
        fs::copy_file(from / "Hearthpane.exe", to / "HearthpaneAgain.exe");
        fs::copy_file(built_device / "Windows/standin.exe", device.host("Windows/standin.exe"));
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        // Programs whose daemon has ended become children of this process, not of init.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }

    ~ShellDevice() override {
        processes.clear();
        test::end_device_programs(device.root());
    }

    fs::path program(const std::string& name) const {
        return device.host("Program Files/Hearthpane/" + name);
    }

    // Starts a program of the device; its output and error output are read together.
    test::SpawnedProcess& start(const fs::path& file, const std::vector<std::string>& args) {
        processes.push_back(std::make_unique<test::SpawnedProcess>(
            file, args, test::SpawnedProcess::Read::output_and_errors));
        return *processes.back();
    }
    test::SpawnedProcess& start_shell(const std::string& word) {
        return start(program("Hearthpane.exe"),
                     word.empty() ? std::vector<std::string>{} : std::vector<std::string>{word});
    }
    // A later start of the shell, run to its end: its exit code.
    int start_again(const std::string& word) {
        test::SpawnedProcess again(program("HearthpaneAgain.exe"), {word});
        return again.wait(20s);
    }
    int run_tool(const std::vector<std::string>& args) const {
        test::SpawnedProcess tool(fs::path(HP_BIN_DIR) / "ce-device", args);
        return tool.wait(20s);
    }

    std::string log(const std::string& program_file = "Hearthpane.exe") const {
        return test::log_text(device, program_file);
    }
    static std::size_t count(const std::string& text, const std::string& piece) {
        std::size_t found = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
            ++found;
        }
        return found;
    }
    // Waits until the shell's log holds the piece `times` times.
    bool wait_for_log(const std::string& piece, std::size_t times = 1,
                      const std::string& program_file = "Hearthpane.exe") const {
        return eventually([&] { return count(log(program_file), piece) >= times; });
    }

    // The running shell's window, once it has one.
    HWND shell_window() const {
        HWND window = nullptr;
        eventually([&] {
            const auto windows = windows_of_class(shell_class);
            window = windows.empty() ? nullptr : windows.front();
            return window != nullptr;
        });
        return window;
    }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "480x640@192"};
    test::ScopedEnv box_seconds{"CE_MESSAGEBOX_SECONDS", std::nullopt};
    std::vector<std::unique_ptr<test::SpawnedProcess>> processes;
};

} // namespace shell_test
