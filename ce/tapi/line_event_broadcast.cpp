/*
 * Collects the top-level windows of the line-events class, sends each one the encoded event as
 * WM_COPYDATA, and adds up their answers.
 */
#include "ce/tapi/line_event_broadcast.h"

#include "ce/tapi/line.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <string_view>
#include <vector>

namespace ce {
namespace {

BOOL collect_line_windows(HWND window, LPARAM lparam) {
    char16_t name[64] = {};
    if (GetClassNameW(window, name, 64) > 0 &&
        std::u16string_view(name) == line_events_window_class) {
        reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    }
    return TRUE;
}

} // namespace

BroadcastResult broadcast_line_event(const LineEvent& event) {
    std::vector<HWND> windows;
    // The handles are gathered first and messaged afterwards, so no receiver runs while the
    // enumeration is under way.
    EnumWindows(collect_line_windows, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::byte> record = encode_line_event(event);
    COPYDATASTRUCT data{line_event_tag, static_cast<DWORD>(record.size()), record.data()};
    BroadcastResult result;
    for (HWND window : windows) {
        const LRESULT changed =
            SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        // Windows that answer zero or less count in neither total: answers 2, 0 and 1 give 3 lines
        // and 2 programs.
        if (changed > 0) {
            result.lines += static_cast<long>(changed);
            ++result.programs;
        }
    }
    return result;
}

} // namespace ce
