// ce-device ring: a call comes in on the device's voice lines, with the caller's number.
#include "command.h"
#include "line_event_sender.h"

#include "ce/locale/utf8.h"

#include <cstdio>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command ring_command;
const Command ring_command{
    "ring", "offer an incoming call with a caller number to the programs' voice lines",
    "ring NUMBER\n\n"
    "Every open interactive-voice line of every program that initialised telephony is offered a\n"
    "call from NUMBER (up to 32 of the digits, '+', '*', '#', blanks, '-', '(' and ')'): the\n"
    "program hears of the new call, its offering state, the caller id and the first ring. A line\n"
    "whose call is still offered rings once more; a line with a call in progress is left alone.\n"
    "Prints how many lines took it.",
    run};

namespace {

int run(std::span<char*> args) {
    // The number must arrive as one word, so one that contains blanks has to be quoted in the
    // shell: "555 0100" is one argument, and without quotes it is two and gets the usage text.
    if (args.size() != 1) {
        return usage_error(ring_command);
    }
    const std::u16string number = ce::from_utf8(args[0]);
    // Checked before anything is sent, so a rejected number reaches no program. The message shows
    // the text as typed, and the code 2 matches that of a usage error.
    if (!ce::is_caller_number(number)) {
        std::fprintf(stderr, "ce-device ring: '%s' is not a caller number\n", args[0]);
        return 2;
    }
    return send_line_event("ring", ce::LineEvent{ce::LineEventKind::ring, number});
}

} // namespace
} // namespace ce_device
