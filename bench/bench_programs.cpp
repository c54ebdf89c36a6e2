/*
 * Spawns a program directly with its output redirected, and finds a process's window by walking
 * the top-level windows; the process id returned by the first is the key for the second.
 */
#include "bench_programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

pid_t start_program(const std::filesystem::path& program, std::vector<std::string> args,
                    int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program.string());
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of -1, and pid is not dependable after a
    // failure, so it is set again.
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

HWND visible_window_of(pid_t pid) {
    struct Search {
        DWORD pid;
        HWND found;
    } search{static_cast<DWORD>(pid), nullptr};
    EnumWindows(
        [](HWND window, LPARAM lparam) -> BOOL {
            auto* search = reinterpret_cast<Search*>(lparam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->pid && IsWindowVisible(window)) {
                search->found = window;
                // FALSE ends the enumeration, which keeps the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
