// ce-device: one command-line tool over the running device, driving it as its own programs would.
#include "command.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace ce_device {

// The text is printed with an explicit length, cast to the int that %.*s expects, so it need not
// end in a null. Returning the exit code here lets a command refuse its arguments with a single
// return statement.
int usage_error(const Command& command) {
    std::fprintf(stderr, "usage: ce-device %.*s\n", static_cast<int>(command.usage.size()),
                 command.usage.data());
    return 2;
}

} // namespace ce_device

namespace {

void print_help() {
    std::printf("usage: ce-device COMMAND [ARGS...]\n\nThe device root is CE_ROOT, else the "
                "build's own device folder.\n\ncommands:\n");
    for (const auto& command : ce_device::commands()) {
        std::printf("  %-12.*s %.*s\n", static_cast<int>(command.name.size()),
                    command.name.data(), static_cast<int>(command.summary.size()),
                    command.summary.data());
    }
    std::printf("\n'ce-device COMMAND --help' shows a command's arguments.\n");
}

} // namespace

int main(int argc, char** argv) {
    // Help that was asked for exits with 0. A bare call prints the same text but exits with 2, so
    // a script that lost its command word sees a failure.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        print_help();
        return argc < 2 ? 2 : 0;
    }
    const std::string_view name = argv[1];
    for (const auto& command : ce_device::commands()) {
        if (command.name != name) {
            continue;
        }
        // The program name and the command word are dropped: "ce-device pen down 10 20" has argc 5
        // and hands over the three words from "down" on. The check above guarantees argc is at
        // least 2, so the size cannot wrap below zero.
        std::span<char*> args(argv + 2, static_cast<std::size_t>(argc - 2));
        // Help is recognised only as the first argument, before the command runs. Later words
        // reach the command untouched.
        if (!args.empty() && (std::strcmp(args[0], "--help") == 0 || std::strcmp(args[0], "-h") == 0)) {
            std::printf("usage: ce-device %.*s\n\n%.*s\n", static_cast<int>(command.usage.size()),
                        command.usage.data(), static_cast<int>(command.summary.size()),
                        command.summary.data());
            return 0;
        }
        return command.run(args);
    }
    std::fprintf(stderr, "ce-device: unknown command '%s'; see 'ce-device --help'\n", argv[1]);
    return 2;
}
