// Sending a line event to every program that initialised telephony: each program's open voice
// lines take it as a phone line would (line.h).
#pragma once

#include "ce/tapi/line_event_record.h"

namespace ce {

struct BroadcastResult {
    long lines = 0;   // lines the event changed
    int programs = 0; // programs with at least one of them
};

BroadcastResult broadcast_line_event(const LineEvent& event);

} // namespace ce
