// One subcommand of ce-device: its name, a one-line summary, its usage text and its entry.
#pragma once

#include <span>
#include <string_view>

namespace ce_device {

struct Command {
    std::string_view name;
    std::string_view summary;
    std::string_view usage;
    // Arguments behind the subcommand's name; returns the process exit code.
    int (*run)(std::span<char*> args);
};

// The subcommands, in the order --help lists them.
std::span<const Command> commands();

// Prints the command's usage to stderr and returns 2: for a call whose words are off.
int usage_error(const Command& command);

} // namespace ce_device
