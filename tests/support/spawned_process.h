// A program started as a process of its own for a test (posix_spawn, no shell), with its standard
// output read line by line. The process is killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

class SpawnedProcess {
public:
    // What the lines read come from: the standard output alone, or with the error output too.
    enum class Read { output, output_and_errors };

    SpawnedProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                   Read read = Read::output);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of output without its '\n'; nothing when none came within `timeout` or the
    // output ended.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);

    // Waits for the end of the process; its exit code, or -1 when it was ended by a signal or did
    // not end within `timeout` (it is then killed).
    int wait(std::chrono::milliseconds timeout);

    // Ends the process at once (SIGKILL) and reaps it.
    void kill();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::optional<int> status_;
};

} // namespace test
