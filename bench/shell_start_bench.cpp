// The shell's cold start: from starting Hearthpane.exe run (headless, 480 x 640) to its first
// presented frame, beside the start of standin.exe, the device's smallest program, to its first
// visible window, measured in turns in the same run. Printed: how many times as long the shell
// takes, which must stay at most 3, and the shell's resident memory once it shows its home form,
// which must stay under 32 MB.
#include "bench_device.h"
#include "bench_programs.h"
#include "ce/device/device_root.h"
#include "ce/display/frame_file.h"
#include "ce/kernel/owned_fd.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int rounds = 15;

std::uint64_t monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Wakes when a file of the device's runtime folder, where programs publish their frames, is made
// or written. Waiting on it keeps the bench off the processor while the program it measures
// starts: on a busy machine a bench that polled every few hundred microseconds would take turns
// from that program and lengthen the start it measures.
class RuntimeFolderWatch {
public:
    RuntimeFolderWatch()
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        const auto folder = ce::runtime_dir();
        if (fd_ && (!folder ||
                    ::inotify_add_watch(fd_.get(), folder->c_str(), IN_CREATE | IN_MODIFY) < 0)) {
            fd_.reset();
        }
    }

    // Returns once something in the folder changed since the last call, or after `timeout`.
    void wait(std::chrono::milliseconds timeout) {
        if (!fd_) {
            std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(1)));
            return;
        }
        pollfd entry{fd_.get(), POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(timeout.count())) > 0) {
            alignas(inotify_event) char events[4096];
            while (::read(fd_.get(), events, sizeof events) > 0) {
            }
        }
    }

private:
    ce::OwnedFd fd_;
};

// A device program started for one measurement; its output comes through a pipe.
class Started {
public:
    Started(const fs::path& program, std::vector<std::string> args) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = start_program(program, std::move(args), fds[1]);
        ::close(fds[1]);
        output_ = fds[0];
    }
    // Closes the program's window as a user would, and waits for its end.
    ~Started() {
        if (pid_ > 0) {
            if (HWND window = window_of_process()) {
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
        if (output_ >= 0) {
            ::close(output_);
        }
    }

    pid_t pid() const { return pid_; }

    // True once the program wrote the line, false when its output ended or 10 s passed.
    bool wait_for_line(const std::string& wanted) {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{output_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) {
                continue;
            }
            char chunk[256];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0) {
                return false;
            }
            text.append(chunk, static_cast<std::size_t>(got));
            if (text.find(wanted + "\n") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // When the program presented its first frame (CLOCK_MONOTONIC), waiting up to 10 s. The
    // frame carries the time it was presented, so the wait itself adds nothing to it.
    std::optional<std::uint64_t> first_frame_ns(RuntimeFolderWatch& watch) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto frame = ce::read_published_frame(pid_)) {
                return frame->presented_at_ns;
            }
            watch.wait(100ms);
        }
        return std::nullopt;
    }

    // Resident memory in bytes, from /proc.
    std::optional<std::uint64_t> resident_bytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::stoull(line.substr(6)) * 1024;
            }
        }
        return std::nullopt;
    }

private:
    HWND window_of_process() const { return visible_window_of(pid_); }

    pid_t pid_ = -1;
    int output_ = -1;
};

BenchDevice* device = nullptr;
std::optional<std::uint64_t> largest_resident;

void shell_first_frame(benchmark::State& state) {
    for (auto _ : state) {
        RuntimeFolderWatch watch;
        const std::uint64_t start = monotonic_ns();
        Started shell(device->host("Program Files/Hearthpane/Hearthpane.exe"), {"run"});
        const auto presented = shell.first_frame_ns(watch);
        if (!presented) {
            state.SkipWithError("the shell presented no frame");
            return;
        }
        state.SetIterationTime(static_cast<double>(*presented - start) * 1e-9);
        // At rest on its home form.
        std::this_thread::sleep_for(300ms);
        if (auto resident = shell.resident_bytes()) {
            largest_resident = std::max(largest_resident.value_or(0), *resident);
        }
    }
}

void standin_first_window(benchmark::State& state) {
    for (auto _ : state) {
        const std::uint64_t start = monotonic_ns();
        Started standin(device->host("Windows/standin.exe"),
                        {"--class", "Bench", "--title", "Bench"});
        if (!standin.wait_for_line("ready")) {
            state.SkipWithError("the stand-in showed no window");
            return;
        }
        state.SetIterationTime(static_cast<double>(monotonic_ns() - start) * 1e-9);
    }
}

void register_all() {
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark("shell first frame", shell_first_frame)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("standin first window", standin_first_window)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

void print_table(const RatioReporter& times) {
    std::printf("cold start of Hearthpane.exe run to its first frame (headless, 480 x 640), in "
                "starts of standin.exe to its first window\n");
    // The shell's time over the stand-in's.
    if (const std::optional<double> ratio =
            times.ratio("standin first window", "shell first frame")) {
        std::printf("shell start  %8.2f standin starts  <= 3.00 %s\n", *ratio,
                    *ratio <= 3.0 ? "met" : "NOT MET");
        std::printf("  best times: shell %.2f ms, standin %.2f ms\n",
                    *times.best("shell first frame"), *times.best("standin first window"));
    }
    if (largest_resident) {
        const double megabytes = static_cast<double>(*largest_resident) / (1024.0 * 1024.0);
        std::printf("shell resident memory at its home form  %6.1f MB  < 32.0 MB %s\n", megabytes,
                    megabytes < 32.0 ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("CE_DISPLAY", "headless", 1);
    ::setenv("CE_SCREEN", "480x640@192", 1);
    BenchDevice bench_device(HP_DEVICE_ROOT, "hp-start-bench");
    if (!bench_device.made()) {
        std::fprintf(stderr, "cannot lay out a device root\n");
        return 1;
    }
    device = &bench_device;
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
