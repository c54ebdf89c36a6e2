/*
 * Simulates telephone lines: a line event reaches an application's hidden window as WM_COPYDATA,
 * changes the calls on that application's open lines and queues events for its callback. One
 * message is posted per queued event, so callbacks run later, from the message loop of the
 * window's thread. Applications, lines and calls live in three maps under one mutex, linked by
 * handles: a call names its line, a line its application. Children are removed along with their
 * parent, so looking up a parent with at() succeeds. The mutex is not recursive and is released
 * before a callback runs or a window is created or destroyed.
 */
#include "ce/tapi/line.h"

#include "ce/kernel/threads.h"
#include "ce/locale/utf8.h"
#include "ce/tapi/line_devices.h"
#include "ce/tapi/line_event_record.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ce {
namespace {

// Posted to the hidden window once per queued event; each takes the oldest event of its
// application and hands it to the callback.
constexpr UINT deliver_message = WM_USER + 0x100;

// Everything the callback needs is copied in here, so delivery does not look up the line or call
// again.
struct QueuedEvent {
    HLINE line = 0; // the line the event belongs to, so that closing it drops the event
    HCALL call = 0; // the call it names, if any
    DWORD device = 0;
    DWORD message = 0;
    DWORD_PTR instance = 0;
    DWORD_PTR param1 = 0;
    DWORD_PTR param2 = 0;
    DWORD_PTR param3 = 0;
};

// A device id is an index into `devices`. The record is erased at shutdown, and its undelivered
// events go with it.
struct LineApp {
    LINECALLBACK callback = nullptr;
    HWND window = nullptr;
    DWORD thread = 0;
    std::vector<LineDevice> devices; // as the setting stood at initialisation
    std::deque<QueuedEvent> events;
};

// A non-zero live_call is always a key of Telephony::calls: hangup clears it, and a call cannot be
// freed on its own before that.
struct OpenLine {
    HLINEAPP app = 0;
    DWORD device_id = 0;
    DWORD_PTR instance = 0;
    DWORD privileges = 0;
    DWORD device_media = 0;
    HCALL live_call = 0; // the call that is neither disconnected nor idle, if any
};

// A disconnected call stays in the map, no longer named by its line's live_call, so its
// information can still be read until it is freed.
struct Call {
    HLINE line = 0;
    DWORD state = 0;
    DWORD ring_count = 0;
    DWORD call_id = 0;
    std::u16string number; // the caller's; empty for a call dialled out
};

struct Telephony {
    std::mutex mutex;
    DWORD last_handle = 0;
    bool class_registered = false;
    std::map<HLINEAPP, LineApp> apps;
    std::map<HLINE, OpenLine> lines;
    std::map<HCALL, Call> calls;

    // Counts up before returning, so the first handle is 1 and 0 stays free to mean none.
    // Applications, lines and calls draw from the same counter, so a line and a call never share a
    // number. Call it with the mutex held.
    DWORD new_handle() { return ++last_handle; }
};

// Never destroyed: a hidden window may still deliver while the process exits.
Telephony& telephony() {
    static Telephony* state = new Telephony;
    return *state;
}

bool version_supported(DWORD version) {
    return version >= line_lowest_api_version && version <= line_highest_api_version;
}

// The application whose hidden window this is: its handle (0 for none) and record.
std::pair<HLINEAPP, LineApp*> find_app_by_window(Telephony& state, HWND window) {
    // The pointer returned is into the map, so the caller must hold the mutex for as long as it
    // uses it.
    for (auto& [handle, app] : state.apps) {
        if (app.window == window) {
            return {handle, &app};
        }
    }
    return {0, nullptr};
}

// Removes the queued events of a line or of a call; 0 for either means it is not a criterion. The
// messages already posted for these events stay in the window's queue, and deliver_one copes with
// finding nothing to deliver.
void drop_events(LineApp& app, HLINE line, HCALL call) {
    std::erase_if(app.events, [&](const QueuedEvent& event) {
        // The tests against 0 matter because ringing events carry call 0: without them, closing
        // one line would also drop the ringing events of the application's other lines.
        return (line != 0 && event.line == line) || (call != 0 && event.call == call);
    });
}

void free_calls_of(Telephony& state, HLINE line) {
    std::erase_if(state.calls, [&](const auto& entry) { return entry.second.line == line; });
}

// The application's record when it has the device, else the error that says which is wrong.
LONG find_device(Telephony& state, HLINEAPP line_app, DWORD device_id, LineApp*& found) {
    auto app = state.apps.find(line_app);
    if (app == state.apps.end()) {
        return LINEERR_INVALAPPHANDLE;
    }
    if (device_id >= app->second.devices.size()) {
        return LINEERR_BADDEVICEID;
    }
    found = &app->second;
    return 0;
}

// The versions a device call names, checked after its device.
LONG check_versions(DWORD api_version, DWORD ext_version) {
    if (!version_supported(api_version)) {
        return LINEERR_INCOMPATIBLEAPIVERSION;
    }
    // No extensions are offered, so 0 is the one extension version accepted.
    if (ext_version != 0) {
        return LINEERR_INCOMPATIBLEEXTVERSION;
    }
    return 0;
}

// Queues events for one line, stamping each with the line's handle and the instance value given to
// lineOpen. It keeps a reference to the application's record, so it must not outlive the caller's
// hold on the mutex.
class EventQueue {
public:
    EventQueue(LineApp& app, HLINE line, const OpenLine& open)
        : app_(app)
        , line_(line)
        , instance_(open.instance) {}

    void add(HCALL call, DWORD device, DWORD message, DWORD_PTR param1, DWORD_PTR param2,
             DWORD_PTR param3) {
        app_.events.push_back({line_, call, device, message, instance_, param1, param2, param3});
        // Posted, not sent: a sent message would run deliver_one at once on this thread, which
        // would wait for the mutex that the caller already holds.
        PostMessageW(app_.window, deliver_message, 0, 0);
    }

private:
    LineApp& app_;
    HLINE line_;
    DWORD_PTR instance_;
};

// What one event does to one open line; whether it changed anything.
bool apply_to_line(Telephony& state, LineApp& app, HLINE handle, OpenLine& line,
                   const LineEvent& event) {
    EventQueue queue(app, handle, line);
    Call* live = line.live_call ? &state.calls.at(line.live_call) : nullptr;
    switch (event.kind) {
    case LineEventKind::ring: {
        if (live) {
            if (live->state != LINECALLSTATE_OFFERING) {
                return false; // one call at a time: the line is taken
            }
            // A repeated ring belongs to the call already on offer: the second ring raises the
            // count from 1 to 2 and queues a single ringing event with param3 = 2, with no new
            // call.
            ++live->ring_count;
            queue.add(0, handle, LINE_LINEDEVSTATE, LINEDEVSTATE_RINGING, LINERINGMODE_DEFAULT,
                      live->ring_count);
            return true;
        }
        const HCALL call = state.new_handle();
        // The call's handle doubles as its call id, and the ring count starts at 1 for the ring
        // that created it.
        state.calls[call] = Call{handle, LINECALLSTATE_OFFERING, 1, call, event.number};
        line.live_call = call;
        // Owner wins when both privileges were asked for: 0x2 | 0x4 reports 0x4. A line with only
        // the monitor privilege reports 0x2.
        const bool owner = (line.privileges & LINECALLPRIVILEGE_OWNER) != 0;
        const DWORD privilege = owner ? LINECALLPRIVILEGE_OWNER : LINECALLPRIVILEGE_MONITOR;
        // Queued first, so that an owner hears of the new handle before other messages use it. A
        // monitor gets no such message and first sees the handle as the device of LINE_CALLSTATE.
        if (owner) {
            queue.add(call, handle, LINE_APPNEWCALL, 0, call, privilege);
        }
        queue.add(call, call, LINE_CALLSTATE, LINECALLSTATE_OFFERING, 0, privilege);
        queue.add(call, call, LINE_CALLINFO, LINECALLINFOSTATE_CALLERID, 0, 0);
        // Filed under call 0 because it concerns the line: freeing the call leaves it queued,
        // closing the line drops it.
        queue.add(0, handle, LINE_LINEDEVSTATE, LINEDEVSTATE_RINGING, LINERINGMODE_DEFAULT, 1);
        return true;
    }
    case LineEventKind::dial: {
        if (live) {
            return false; // one call at a time: the line is taken
        }
        const HCALL call = state.new_handle();
        // The number stays empty and the ring count 0, as nothing rings on a call dialled out.
        state.calls[call] = Call{handle, LINECALLSTATE_DIALING, 0, call, {}};
        line.live_call = call;
        const bool owner = (line.privileges & LINECALLPRIVILEGE_OWNER) != 0;
        const DWORD privilege = owner ? LINECALLPRIVILEGE_OWNER : LINECALLPRIVILEGE_MONITOR;
        if (owner) {
            queue.add(call, handle, LINE_APPNEWCALL, 0, call, privilege);
        }
        queue.add(call, call, LINE_CALLSTATE, LINECALLSTATE_DIALING, 0, privilege);
        return true;
    }
    case LineEventKind::answer:
        // Only a call being offered or dialled can be answered; a connected or busy one is left as
        // it is and the event counts as no change.
        if (!live ||
            (live->state != LINECALLSTATE_OFFERING && live->state != LINECALLSTATE_DIALING)) {
            return false;
        }
        live->state = LINECALLSTATE_CONNECTED;
        queue.add(line.live_call, line.live_call, LINE_CALLSTATE, LINECALLSTATE_CONNECTED, 0, 0);
        return true;
    case LineEventKind::busy:
        if (!live) {
            return false;
        }
        // The call stays the line's live call, so the line takes no new ring or dial until a
        // hangup.
        live->state = LINECALLSTATE_BUSY;
        queue.add(line.live_call, line.live_call, LINE_CALLSTATE, LINECALLSTATE_BUSY,
                  LINEBUSYMODE_STATION, 0);
        return true;
    case LineEventKind::hangup:
        if (!live) {
            return false;
        }
        live->state = LINECALLSTATE_DISCONNECTED;
        queue.add(line.live_call, line.live_call, LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED,
                  LINEDISCONNECTMODE_NORMAL, 0);
        // Cleared only after the event above has used the handle. From here on the line can take a
        // new call while the old one is still allocated.
        line.live_call = 0; // stays allocated until the program frees it or closes the line
        return true;
    }
    return false;
}

// The number of this application's lines that the event changed.
LRESULT apply_event(HWND window, const LineEvent& event) {
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    auto [app_handle, app] = find_app_by_window(state, window);
    if (!app) {
        return 0;
    }
    LRESULT changed = 0;
    for (auto& [handle, line] : state.lines) {
        // A line opened with LINECALLPRIVILEGE_NONE, or on a device without interactive voice,
        // sees no calls at all.
        const bool takes_calls =
            (line.privileges & (LINECALLPRIVILEGE_OWNER | LINECALLPRIVILEGE_MONITOR)) != 0 &&
            (line.device_media & LINEMEDIAMODE_INTERACTIVEVOICE) != 0;
        if (line.app == app_handle && takes_calls &&
            apply_to_line(state, *app, handle, line, event)) {
            ++changed;
        }
    }
    return changed;
}

// Takes one event off the queue under the mutex, then calls back without it.
void deliver_one(HWND window) {
    auto& state = telephony();
    QueuedEvent event;
    LINECALLBACK callback = nullptr;
    {
        std::lock_guard lock(state.mutex);
        LineApp* app = find_app_by_window(state, window).second;
        // Normal after lineClose or lineDeallocateCall has dropped events, since their messages
        // still arrive. There is no application once lineShutdown has run.
        if (!app || app->events.empty()) {
            return;
        }
        event = app->events.front();
        app->events.pop_front();
        callback = app->callback;
    }
    // The mutex is released by now, so the callback may itself call line functions, such as
    // lineGetCallInfo, which lock it again.
    callback(event.device, event.message, event.instance, event.param1, event.param2, event.param3);
}

LRESULT line_event_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        // A null pointer is accepted only with a size of 0, which gives the decoder an empty span.
        if (data == nullptr || data->dwData != line_event_tag ||
            (data->lpData == nullptr && data->cbData != 0)) {
            return 0;
        }
        auto event =
            decode_line_event(std::span(static_cast<const std::byte*>(data->lpData), data->cbData));
        // The result goes back to the sender of WM_COPYDATA: how many lines changed, with 0 also
        // standing for a record that could not be decoded.
        return event ? apply_event(window, *event) : 0;
    }
    case deliver_message:
        deliver_one(window);
        return 0;
    default:
        // WM_CLOSE ends up here, and the default handling destroys the window; lineShutdown relies
        // on this when called from another thread.
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Fills a record from `fixed` and, when the buffer holds them, its texts: `texts` name fields of
// `fixed` and their texts, laid out one after the other behind the fixed part.
struct RecordText {
    // Both pointers must point into the `fixed` record passed along with them, because fill_record
    // writes through them before copying that record out.
    DWORD* offset;
    DWORD* size;
    std::u16string_view text;
};

template <class Record>
LONG fill_record(Record* out, Record& fixed, std::initializer_list<RecordText> texts) {
    const DWORD total = out->dwTotalSize;
    if (total < sizeof(Record)) {
        return LINEERR_STRUCTURETOOSMALL;
    }
    DWORD needed = sizeof(Record);
    for (const auto& text : texts) {
        needed += static_cast<DWORD>((text.text.size() + 1) * sizeof(char16_t));
    }
    // The caller's own size is carried over, since the final copy overwrites the whole fixed part
    // of its buffer.
    fixed.dwTotalSize = total;
    fixed.dwNeededSize = needed;
    fixed.dwUsedSize = sizeof(Record);
    auto* bytes = reinterpret_cast<std::byte*>(out);
    if (needed <= total) {
        DWORD at = sizeof(Record);
        for (const auto& text : texts) {
            const DWORD size = static_cast<DWORD>((text.text.size() + 1) * sizeof(char16_t));
            *text.offset = at;
            *text.size = size;
            std::memcpy(bytes + at, text.text.data(), text.text.size() * sizeof(char16_t));
            // Writes the terminating zero, which the text view does not include, into the last two
            // bytes of the text's space.
            std::memset(bytes + at + size - sizeof(char16_t), 0, sizeof(char16_t));
            at += size;
        }
        fixed.dwUsedSize = needed;
    }
    // Must come last: the loop above has only now stored the text offsets and sizes in `fixed`.
    std::memcpy(out, &fixed, sizeof(Record));
    return 0;
}

} // namespace

LineHandleCounts line_handle_counts() {
    auto& state = telephony();
    // One lock for all three sizes, so the counts belong to the same moment.
    std::lock_guard lock(state.mutex);
    return {state.apps.size(), state.lines.size(), state.calls.size()};
}

} // namespace ce

using ce::telephony;

LONG lineInitializeEx(HLINEAPP* line_app, HINSTANCE instance, LINECALLBACK callback,
                      LPCWSTR /*friendly_app_name*/, DWORD* num_devices, DWORD* api_version,
                      LINEINITIALIZEEXPARAMS* params) {
    if (!line_app || !num_devices || !api_version || !params || !callback) {
        return LINEERR_INVALPOINTER;
    }
    // The first four fields are enough: the options are read from them and the needed and used
    // sizes written to them.
    if (params->dwTotalSize < offsetof(LINEINITIALIZEEXPARAMS, Handles)) {
        return LINEERR_STRUCTURETOOSMALL;
    }
    if (params->dwOptions != LINEINITIALIZEEXOPTION_USEHIDDENWINDOW) {
        return LINEERR_INVALPARAM;
    }
    // Only a lower limit is checked. A program that names a version above the highest one is
    // accepted and told the highest one in return.
    if (*api_version < ce::line_lowest_api_version) {
        return LINEERR_INCOMPATIBLEAPIVERSION;
    }
    auto& state = telephony();
    {
        std::lock_guard lock(state.mutex);
        // The window class is registered once for the process, with the instance of the first
        // caller. A failed registration leaves the flag false, so the next call tries again.
        if (!state.class_registered) {
            WNDCLASSW window_class{};
            window_class.lpfnWndProc = ce::line_event_window_procedure;
            window_class.hInstance = instance;
            window_class.lpszClassName = ce::line_events_window_class;
            state.class_registered = RegisterClassW(&window_class) != 0;
            if (!state.class_registered) {
                return LINEERR_OPERATIONFAILED;
            }
        }
    }
    // Made outside the lock: window creation publishes the window and may take its time.
    HWND window = CreateWindowExW(0, ce::line_events_window_class, u"", 0, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) {
        return LINEERR_OPERATIONFAILED;
    }
    // The record is added only once the window exists. A line event that arrives before that finds
    // no application and changes nothing.
    std::lock_guard lock(state.mutex);
    const HLINEAPP handle = state.new_handle();
    ce::LineApp& app = state.apps[handle];
    app.callback = callback;
    app.window = window;
    app.thread = GetCurrentThreadId();
    // Read once here and kept, so device ids and media modes stay the same for this application
    // even if the setting changes later.
    app.devices = ce::line_devices();
    *line_app = handle;
    *num_devices = static_cast<DWORD>(app.devices.size());
    *api_version = ce::line_highest_api_version;
    params->dwNeededSize = sizeof(LINEINITIALIZEEXPARAMS);
    // Never more than the caller's buffer: a total size of 16 reports 16 used, though the needed
    // size is that of the whole structure.
    params->dwUsedSize = std::min<DWORD>(params->dwTotalSize, sizeof(LINEINITIALIZEEXPARAMS));
    return 0;
}

LONG lineShutdown(HLINEAPP line_app) {
    auto& state = telephony();
    HWND window = nullptr;
    DWORD thread = 0;
    {
        std::lock_guard lock(state.mutex);
        auto app = state.apps.find(line_app);
        if (app == state.apps.end()) {
            return LINEERR_INVALAPPHANDLE;
        }
        // Erasing gives back the next line, so the iterator is advanced by hand only when the line
        // stays. Calls go first, while the line's handle is at hand.
        for (auto line = state.lines.begin(); line != state.lines.end();) {
            if (line->second.app == line_app) {
                ce::free_calls_of(state, line->first);
                line = state.lines.erase(line);
            } else {
                ++line;
            }
        }
        // Copied out because the record is erased next, and the window is dealt with after the
        // mutex is released, as destroying it runs the window procedure.
        window = app->second.window;
        thread = app->second.thread;
        state.apps.erase(app);
    }
    // Only the owning thread destroys a window; from another thread it is asked to close.
    if (thread == GetCurrentThreadId()) {
        DestroyWindow(window);
    } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP line_app, DWORD device_id, DWORD low_version,
                             DWORD high_version, DWORD* api_version,
                             LINEEXTENSIONID* extension_id) {
    if (!api_version || !extension_id) {
        return LINEERR_INVALPOINTER;
    }
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    ce::LineApp* app = nullptr;
    if (const LONG error = ce::find_device(state, line_app, device_id, app)) {
        return error;
    }
    // Picks the highest version both sides speak. A range of 0x00010004 to 0x00030000 gives
    // 0x00020002; a range starting at 0x00020003 is refused, as 0x00020002 lies below it.
    const DWORD version = std::min(high_version, ce::line_highest_api_version);
    if (low_version > high_version ||
        version < std::max(low_version, ce::line_lowest_api_version)) {
        return LINEERR_INCOMPATIBLEAPIVERSION;
    }
    *api_version = version;
    *extension_id = LINEEXTENSIONID{};
    return 0;
}

LONG lineGetDevCaps(HLINEAPP line_app, DWORD device_id, DWORD api_version, DWORD ext_version,
                    LINEDEVCAPS* caps) {
    if (!caps) {
        return LINEERR_INVALPOINTER;
    }
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    ce::LineApp* app = nullptr;
    if (const LONG error = ce::find_device(state, line_app, device_id, app)) {
        return error;
    }
    if (const LONG error = ce::check_versions(api_version, ext_version)) {
        return error;
    }
    LINEDEVCAPS fixed{};
    fixed.dwPermanentLineID = device_id;
    fixed.dwStringFormat = LINESTRINGFORMAT_UNICODE;
    fixed.dwAddressModes = 1; // by address id
    fixed.dwNumAddresses = 1;
    fixed.dwBearerModes = 1; // voice
    // The index is in range because find_device has checked it against this same list.
    fixed.dwMediaModes = app->devices[device_id].media_modes;
    const std::u16string name = u"Line " + ce::from_utf8(std::to_string(device_id));
    return ce::fill_record(caps, fixed, {{&fixed.dwLineNameOffset, &fixed.dwLineNameSize, name}});
}

LONG lineOpen(HLINEAPP line_app, DWORD device_id, HLINE* line, DWORD api_version, DWORD ext_version,
              DWORD_PTR instance, DWORD privileges, DWORD media_modes, const void* call_params) {
    if (!line) {
        return LINEERR_INVALPOINTER;
    }
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    ce::LineApp* app = nullptr;
    if (const LONG error = ce::find_device(state, line_app, device_id, app)) {
        return error;
    }
    if (const LONG error = ce::check_versions(api_version, ext_version)) {
        return error;
    }
    if (call_params != nullptr) {
        return LINEERR_INVALPARAM;
    }
    constexpr DWORD call_privileges = LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER;
    // LINECALLPRIVILEGE_NONE must stand alone: 0x1 passes, but 0x1 | 0x4 is refused because 0x1 is
    // not a call privilege bit. Monitor and owner may be combined, and 0 is refused.
    if (privileges != LINECALLPRIVILEGE_NONE &&
        (privileges == 0 || (privileges & ~call_privileges) != 0)) {
        return LINEERR_INVALPRIVSELECT;
    }
    const DWORD device_media = app->devices[device_id].media_modes;
    // Only an owner has to name media modes, and the device must have all of them: on a device
    // with 0x4 | 0x10, asking for 0x4 passes and 0x4 | 0x8 fails.
    if ((privileges & LINECALLPRIVILEGE_OWNER) &&
        (media_modes == 0 || (media_modes & ~device_media) != 0)) {
        return LINEERR_INVALMEDIAMODE;
    }
    const HLINE handle = state.new_handle();
    state.lines[handle] = ce::OpenLine{line_app, device_id, instance, privileges, device_media, 0};
    *line = handle;
    return 0;
}

LONG lineClose(HLINE line) {
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    auto open = state.lines.find(line);
    if (open == state.lines.end()) {
        return LINEERR_INVALLINEHANDLE;
    }
    // Dropping by line also covers the events of its calls, since each queued event carries its
    // line. It has to precede the erase, which ends the life of the record that names the
    // application.
    ce::drop_events(state.apps.at(open->second.app), line, 0);
    ce::free_calls_of(state, line);
    state.lines.erase(open);
    return 0;
}

LONG lineGetCallInfo(HCALL call, LINECALLINFO* call_info) {
    if (!call_info) {
        return LINEERR_INVALPOINTER;
    }
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    auto found = state.calls.find(call);
    if (found == state.calls.end()) {
        return LINEERR_INVALCALLHANDLE;
    }
    const ce::Call& entry = found->second;
    // Cannot fail, because a line's calls are removed together with the line.
    const ce::OpenLine& line = state.lines.at(entry.line);
    LINECALLINFO fixed{};
    fixed.hLine = entry.line;
    fixed.dwLineDeviceID = line.device_id;
    fixed.dwBearerMode = 1; // voice
    fixed.dwMediaMode = LINEMEDIAMODE_INTERACTIVEVOICE;
    fixed.dwCallID = entry.call_id;
    // The states a call can pass through here, not the one it is in now.
    fixed.dwCallStates = LINECALLSTATE_OFFERING | LINECALLSTATE_DIALING | LINECALLSTATE_CONNECTED |
                         LINECALLSTATE_BUSY | LINECALLSTATE_DISCONNECTED;
    fixed.dwOrigin = entry.number.empty() ? LINECALLORIGIN_OUTBOUND : LINECALLORIGIN_INBOUND;
    fixed.dwCallerIDFlags = LINECALLPARTYID_ADDRESS;
    return ce::fill_record(call_info, fixed,
                           {{&fixed.dwCallerIDOffset, &fixed.dwCallerIDSize, entry.number}});
}

LONG lineDeallocateCall(HCALL call) {
    auto& state = telephony();
    std::lock_guard lock(state.mutex);
    auto found = state.calls.find(call);
    if (found == state.calls.end()) {
        return LINEERR_INVALCALLHANDLE;
    }
    const DWORD call_state = found->second.state;
    // A busy call counts as in progress too and needs a hangup first. As hangup has then cleared
    // the line's live_call, erasing the call leaves no line pointing at it.
    if (call_state != LINECALLSTATE_DISCONNECTED && call_state != LINECALLSTATE_IDLE) {
        return LINEERR_INVALCALLSTATE;
    }
    const ce::OpenLine& line = state.lines.at(found->second.line);
    // Without this the callback could still be given the handle of a call that no longer exists.
    ce::drop_events(state.apps.at(line.app), 0, call);
    state.calls.erase(found);
    return 0;
}
