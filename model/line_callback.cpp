#include "model/line_callback.h"

#include "model/line_buffer.h"
#include "model/line_manager.h"
#include "model/telephone_line.h"
#include "platform/log.h"

#include <string>

namespace {

void on_call_info(TelephoneLine& line, HCALL call, DWORD changed) {
    get_log() << u"LINE_CALLSTATE = " << static_cast<int>(changed) << u" \n";
    if (!(changed & LINECALLINFOSTATE_CALLERID)) {
        return;
    }
    get_log() << u"LINE_CALLSTATE 1\n";
    LineBuffer info;
    info.fill_while_short(
        [call](void* record) { return lineGetCallInfo(call, static_cast<LINECALLINFO*>(record)); });
    const LINECALLINFO& record = info.record<LINECALLINFO>();
    get_log() << u"LINE_CALLSTATE size = " << static_cast<int>(record.dwCallerIDSize) << u" \n";
    const std::u16string number = info.text_at(record.dwCallerIDOffset, record.dwCallerIDSize);
    line.set_call_handle(call);
    line.manager().on_caller_id(line, number);
    get_log() << u"LINE_CALLSTATE id = " << number << u" \n";
}

void on_call_state(TelephoneLine& line, HCALL call, DWORD state) {
    get_log() << u"LINE_CALLSTATE \n";
    switch (state) {
    case LINECALLSTATE_OFFERING:
        get_log() << u"LINECALLSTATE_OFFERING\n";
        break;
    case LINECALLSTATE_DIALTONE:
        get_log() << u"LINECALLSTATE_DIALTONE\n";
        break;
    case LINECALLSTATE_BUSY:
        get_log() << u"LLINECALLSTATE_BUSY\n";
        break;
    case LINECALLSTATE_SPECIALINFO:
        get_log() << u"LINECALLSTATE_SPECIALINFO\n";
        break;
    case LINECALLSTATE_CONNECTED:
        get_log() << u"LINECALLSTATE_CONNECTED\n";
        break;
    case LINECALLSTATE_DISCONNECTED:
        // The call is over: its handle is given back, whether or not a caller id named it.
        lineDeallocateCall(call);
        line.set_call_handle(0);
        line.set_ring_count(0);
        get_log() << u"LINECALLSTATE_DISCONNECTED\n";
        break;
    default:
        break;
    }
}

void on_line_state(TelephoneLine& line, DWORD changed, DWORD ring_count) {
    get_log() << u"LINE_LINEDEVSTATE \n";
    if (changed & LINEDEVSTATE_RINGING) {
        get_log() << u"LINEDEVSTATE_RINGING \n";
        line.set_ring_count(ring_count);
        get_log() << u"LINEDEVSTATE_RINGING" << static_cast<int>(line.ring_count()) << u" \n";
    }
}

} // namespace

void LineCallbackFunc(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                      DWORD_PTR /*param2*/, DWORD_PTR param3) {
    get_log() << u"LineCallbackFunc \n";
    auto* line = reinterpret_cast<TelephoneLine*>(instance);
    if (line == nullptr) {
        return;
    }
    switch (message) {
    case LINE_CALLINFO:
        on_call_info(*line, device, static_cast<DWORD>(param1));
        break;
    case LINE_CALLSTATE:
        on_call_state(*line, device, static_cast<DWORD>(param1));
        break;
    case LINE_LINEDEVSTATE:
        on_line_state(*line, static_cast<DWORD>(param1), static_cast<DWORD>(param3));
        break;
    default:
        break;
    }
}
