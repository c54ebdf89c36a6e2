#include "tests/support/xvfb.h"

#include "tests/support/spawned_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

Xvfb::Xvfb() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The report goes to descriptor 3 of the server.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {xvfb_program, "-displayfd", "3",         "-screen",
                                      "0",          "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, xvfb_program, &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    while (pid_ > 0 && ::poll(&entry, 1, 15000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        return;
    }
    // The number comes once the server listens; on a loaded machine its first clients may still
    // be turned away for a while, and a program of the sdl display started then falls back to no
    // window at all. The server counts as started once a client of its own has read its screen.
    const std::string display = ":" + number;
    const auto probe = std::filesystem::temp_directory_path() /
                       ("hp-xvfb-probe-" + std::to_string(::getpid()) + "-" + number + ".png");
    for (int attempt = 0; attempt < 60; ++attempt) {
        SpawnedProcess reader(import_program,
                              {"-display", display, "-window", "root", probe.string()});
        if (reader.started() && reader.wait(std::chrono::seconds(10)) == 0) {
            display_ = display;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::filesystem::remove(probe);
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

// What the X server shows in the window of that name, read with ImageMagick's import.
std::optional<PngImage> capture_window(const std::string& display, const std::string& name,
                                       const std::filesystem::path& file) {
    std::filesystem::remove(file);
    SpawnedProcess capture(import_program, {"-display", display, "-window", name, file.string()});
    if (!capture.started() || capture.wait(std::chrono::seconds(30)) != 0) {
        return std::nullopt;
    }
    return read_png(file);
}

} // namespace test
