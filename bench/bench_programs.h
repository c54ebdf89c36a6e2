// Device programs that benchmarks start as processes of their own (no shell), and their windows.
#pragma once

#include "ce/user/window.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Starts the program with the arguments; its output goes to the descriptor `output` (-1: nowhere),
// its errors nowhere. The process id, or -1 when it could not start.
pid_t start_program(const std::filesystem::path& program, std::vector<std::string> args,
                    int output = -1);

// The first visible window of the process, or null.
HWND visible_window_of(pid_t pid);
