#include "line_event_sender.h"

#include "ce/tapi/line.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ce_device {
namespace {

BOOL collect_line_windows(HWND window, LPARAM lparam) {
    char16_t name[64] = {};
    if (GetClassNameW(window, name, 64) > 0 &&
        std::u16string_view(name) == ce::line_events_window_class) {
        reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    }
    return TRUE;
}

} // namespace

int send_line_event(std::string_view word, const ce::LineEvent& event) {
    std::vector<HWND> windows;
    EnumWindows(collect_line_windows, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::byte> record = ce::encode_line_event(event);
    COPYDATASTRUCT data{ce::line_event_tag, static_cast<DWORD>(record.size()), record.data()};
    long lines = 0;
    int programs = 0;
    for (HWND window : windows) {
        const LRESULT changed =
            SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        if (changed > 0) {
            lines += static_cast<long>(changed);
            ++programs;
        }
    }
    std::printf("%.*s: %ld line(s) in %d program(s)\n", static_cast<int>(word.size()), word.data(),
                lines, programs);
    return 0;
}

int run_plain_line_event(const Command& command, std::span<char*> args, ce::LineEventKind kind) {
    if (!args.empty()) {
        return usage_error(command);
    }
    return send_line_event(command.name, ce::LineEvent{kind, {}});
}

} // namespace ce_device
