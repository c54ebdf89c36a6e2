#include "command.h"

#include <array>

namespace ce_device {

// Each subcommand lives in a file of its own, named after it.

std::span<const Command> commands() {
    static const std::array<Command, 0> table = {};
    return table;
}

} // namespace ce_device
