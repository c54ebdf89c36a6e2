#include "command.h"

#include <array>

namespace ce_device {

// Each subcommand lives in a file of its own, named after it.
extern const Command reg_command;
extern const Command queue_command;
extern const Command power_command;
extern const Command windows_command;
extern const Command screenshot_command;
extern const Command pen_command;
extern const Command tap_command;
extern const Command stroke_command;
extern const Command rotate_command;
extern const Command key_command;
extern const Command ring_command;
extern const Command answer_command;
extern const Command busy_command;
extern const Command hangup_command;

std::span<const Command> commands() {
    static const std::array table = {
        reg_command,  queue_command,  power_command,  windows_command, screenshot_command,
        pen_command,  tap_command,    stroke_command, rotate_command,  key_command,
        ring_command, answer_command, busy_command,   hangup_command};
    return table;
}

} // namespace ce_device
