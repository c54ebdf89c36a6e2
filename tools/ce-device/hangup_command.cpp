// ce-device hangup: the far end hangs up the call on the voice lines.
#include "command.h"
#include "line_event_sender.h"

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command hangup_command;
const Command hangup_command{
    "hangup", "hang up the call on the programs' voice lines from the far end",
    "hangup\n\n"
    "The call in progress on every open voice line of every program is disconnected.\n"
    "Prints how many lines took it.",
    run};

namespace {

int run(std::span<char*> args) {
    return run_plain_line_event(hangup_command, args, ce::LineEventKind::hangup);
}

} // namespace
} // namespace ce_device
