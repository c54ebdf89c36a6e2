// The home screen at rest: Hearthpane.exe run (headless, 480 x 640, two pages of icons) is left
// alone for 10 seconds once its first frames are done. Printed: the frames it presented meanwhile,
// which must be none, and the processor time it used, from its own user and system time in /proc,
// as a share of one core, which must stay under 1%; beside it the share of standin.exe, the
// device's smallest program, idling in the same 10 seconds.
#include "bench_device.h"
#include "bench_programs.h"
#include "ce/display/frame_file.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto quiet_time = 10s;

// Two pages: a full first page of Plus and task icons and three more on the second, as
// pages.db stores them (an int32 count, then per icon its int32 page and two short strings).
void write_layout(const fs::path& file) {
    std::string bytes;
    const auto int32 = [&](int value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
        }
    };
    constexpr int first_page = 15;
    constexpr int second_page = 3;
    int32(first_page + second_page);
    for (int i = 0; i < first_page + second_page; ++i) {
        int32(i < first_page ? 0 : 1);
        const std::string type = i % 2 == 0 ? "plus" : "task";
        bytes.push_back(static_cast<char>(type.size()));
        for (char letter : type) {
            bytes.push_back(letter);
            bytes.push_back(0);
        }
        bytes.push_back(0); // no parameter
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// A device program run for the measurement, its output thrown away; closed through its window
// at the end.
class Started {
public:
    Started(const fs::path& program, std::vector<std::string> args) {
        pid_ = start_program(program, std::move(args));
    }
    ~Started() {
        if (pid_ <= 0) {
            return;
        }
        if (HWND window = visible_window_of(pid_)) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }

    // User plus system time so far, in seconds, from /proc/<pid>/stat.
    std::optional<double> cpu_seconds() const {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The fields after the name, which is in parentheses and may hold blanks.
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            return std::nullopt;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0;
        unsigned long long stime = 0;
        // State is field 3; utime and stime are fields 14 and 15.
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 14) {
                utime = std::stoull(field);
            } else if (number == 15) {
                stime = std::stoull(field);
            }
        }
        if (!fields) {
            return std::nullopt;
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid_ = -1;
};

// The count of frames the process presented, once it presented one.
std::optional<std::uint32_t> presents_of(pid_t pid) {
    if (auto frame = ce::read_published_frame(pid)) {
        return frame->presents;
    }
    return std::nullopt;
}

// Waits until the shell presented its first frame and then none for a second.
bool wait_for_rest(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::optional<std::uint32_t> before;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = presents_of(pid);
        if (now && before == now) {
            return true;
        }
        before = now;
        std::this_thread::sleep_for(1s);
    }
    return false;
}

} // namespace

int main() {
    ::setenv("CE_DISPLAY", "headless", 1);
    ::setenv("CE_SCREEN", "480x640@192", 1);
    BenchDevice device(HP_DEVICE_ROOT, "hp-idle-bench");
    write_layout(device.host("Program Files/Hearthpane/pages.db"));
    if (!device.made()) {
        std::fprintf(stderr, "cannot lay out a device root\n");
        return 1;
    }
    Started shell(device.host("Program Files/Hearthpane/Hearthpane.exe"), {"run"});
    Started standin(device.host("Windows/standin.exe"), {"--class", "Bench", "--title", "Bench"});
    if (shell.pid() <= 0 || standin.pid() <= 0 || !wait_for_rest(shell.pid())) {
        std::fprintf(stderr, "the shell did not come to rest on its home form\n");
        return 1;
    }
    const auto frames_before = presents_of(shell.pid());
    const auto shell_before = shell.cpu_seconds();
    const auto standin_before = standin.cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(quiet_time);
    const auto frames_after = presents_of(shell.pid());
    const auto shell_after = shell.cpu_seconds();
    const auto standin_after = standin.cpu_seconds();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!frames_before || !frames_after || !shell_before || !shell_after || !standin_before ||
        !standin_after) {
        std::fprintf(stderr, "the programs could not be measured\n");
        return 1;
    }
    const std::uint32_t frames = *frames_after - *frames_before;
    const double shell_share = (*shell_after - *shell_before) / wall * 100.0;
    const double standin_share = (*standin_after - *standin_before) / wall * 100.0;
    std::printf("home screen at rest for %.1f s (headless, 480 x 640), processor time from /proc "
                "(%ld ticks a second)\n",
                wall, ::sysconf(_SC_CLK_TCK));
    std::printf("frames presented           %8u         0 %s\n", frames,
                frames == 0 ? "met" : "NOT MET");
    std::printf("shell share of one core    %7.2f %%  < 1.00 %% %s\n", shell_share,
                shell_share < 1.0 ? "met" : "NOT MET");
    std::printf("standin share of one core  %7.2f %%  (the idle baseline)\n", standin_share);
    return 0;
}
