// ce-device busy: the call on the voice lines meets a busy party.
#include "command.h"
#include "line_event_sender.h"

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command busy_command;
const Command busy_command{
    "busy", "make the call on the programs' voice lines meet a busy party",
    "busy\n\n"
    "The call in progress on every open voice line of every program goes busy.\n"
    "Prints how many lines took it.",
    run};

namespace {

int run(std::span<char*> args) {
    return run_plain_line_event(busy_command, args, ce::LineEventKind::busy);
}

} // namespace
} // namespace ce_device
