// ce-device answer: the offered call on the voice lines is answered.
#include "command.h"
#include "line_event_sender.h"

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command answer_command;
const Command answer_command{
    "answer", "answer the offered or dialled call on the programs' voice lines",
    "answer\n\n"
    "An offered call, or one dialled out (PhoneMakeCall), on every open voice line of every\n"
    "program becomes connected.\n"
    "Prints how many lines took it.",
    run};

namespace {

int run(std::span<char*> args) {
    return run_plain_line_event(answer_command, args, ce::LineEventKind::answer);
}

} // namespace
} // namespace ce_device
