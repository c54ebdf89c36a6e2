#include "line_event_sender.h"

#include "ce/tapi/line_event_broadcast.h"

#include <cstdio>

namespace ce_device {

int send_line_event(std::string_view word, const ce::LineEvent& event) {
    const ce::BroadcastResult result = ce::broadcast_line_event(event);
    std::printf("%.*s: %ld line(s) in %d program(s)\n", static_cast<int>(word.size()), word.data(),
                result.lines, result.programs);
    return 0;
}

int run_plain_line_event(const Command& command, std::span<char*> args, ce::LineEventKind kind) {
    if (!args.empty()) {
        return usage_error(command);
    }
    return send_line_event(command.name, ce::LineEvent{kind, {}});
}

} // namespace ce_device
