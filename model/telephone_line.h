// One line device of the telephony as the model keeps it: opened as the owner of its calls when it
// carries interactive voice, else kept closed. Its call handle is set from a caller-id report and
// cleared when the call disconnects; its ring count follows the ringing reports.
#pragma once

#include "ce/tapi/line.h"

class LineManager;

class TelephoneLine {
public:
    // Negotiates the device's version, reads its capabilities and opens it when it carries
    // interactive voice; each step is logged.
    TelephoneLine(LineManager& manager, DWORD device_id);
    TelephoneLine(const TelephoneLine&) = delete;
    TelephoneLine& operator=(const TelephoneLine&) = delete;

    HCALL call_handle() const { return call_; }
    void set_call_handle(HCALL call) { call_ = call; }
    // 0 while the line is not open.
    HLINE line_handle() const { return line_; }
    LineManager& manager() const { return manager_; }
    DWORD ring_count() const { return ring_count_; }
    void set_ring_count(DWORD count) { ring_count_ = count; }

private:
    HCALL call_ = 0;
    HLINE line_ = 0;
    LineManager& manager_;
    DWORD ring_count_ = 0;
};
