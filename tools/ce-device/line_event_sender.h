// Line events sent by ce-device to the hidden line-event window of every program that initialised
// telephony: each program's open voice lines take the event as a phone line would.
#pragma once

#include "command.h"

#include "ce/tapi/line_event_record.h"

namespace ce_device {

// Sends the event, prints how many lines (and in how many programs) it changed; returns the exit
// code: 0, also when no line took it.
int send_line_event(std::string_view word, const ce::LineEvent& event);

// The commands without arguments (answer, busy, hangup).
int run_plain_line_event(const Command& command, std::span<char*> args, ce::LineEventKind kind);

} // namespace ce_device
