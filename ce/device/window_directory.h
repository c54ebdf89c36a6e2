// The window directory: where the device's programs publish their top-level windows, in the
// runtime folder of the user and device root ("windows/"). One small record file per window,
// rewritten whole (write and rename) when the window changes; a "foreground" record, rewritten in
// place under a lock, names the window in front. A program that publishes holds a lock file for as
// long as it lives; records of a program whose lock is free are stale, never reported, and removed
// by whoever notices. Reading the directory never talks to the programs, so a busy or hung one
// holds nobody up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct WindowRecord {
    std::uint64_t handle = 0;
    std::uint64_t parent = 0;
    std::uint32_t process_id = 0;
    std::uint32_t thread_id = 0;
    bool visible = false;
    std::uint64_t created = 0; // creation order across the device (wall-clock nanoseconds)
    std::u16string class_name;
    std::u16string title;
};

class WindowDirectory {
public:
    // The directory of the current device root and user; nothing when the runtime folder cannot
    // be used.
    static std::optional<WindowDirectory> current();
    explicit WindowDirectory(std::filesystem::path path)
        : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }
    // Where the program with this process id listens for messages to its windows.
    std::filesystem::path socket_path(std::uint32_t process_id) const;

    // Sets up this process's presence and its fork handlers now. At a fork, handlers lock in the
    // reverse order of their setting up: code that holds its own lock while publishing calls this
    // before it sets up its own handlers, so that a fork takes both locks in that same order.
    static void set_up_presence();

    // Writes or rewrites a record of this process; the first one makes this process present
    // (its lock taken, its stale records of an earlier process with the same id removed).
    bool publish(const WindowRecord& record) const;
    void withdraw(std::uint64_t handle) const;

    // A live window's record.
    std::optional<WindowRecord> find(std::uint64_t handle) const;
    // The live windows of every program but this one.
    std::vector<WindowRecord> list_others() const;

    // The window in front as recorded (0 for none); it may be gone.
    std::uint64_t foreground() const;
    bool set_foreground(std::uint64_t handle) const;

    // Whether the program with this process id is present in this directory.
    bool process_alive(std::uint32_t process_id) const;

private:
    void remove_dead_process(std::uint32_t process_id) const;

    std::filesystem::path path_;
};

} // namespace ce
