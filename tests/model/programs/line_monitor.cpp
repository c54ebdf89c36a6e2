// A device program that monitors the telephony lines as the shell's model does, and reports on
// standard output: "ready LINES" once the lines are built, "caller NUMBER call 0|1" on every
// caller-id report (whether the line then holds a call), "state CALL RINGS OPENCALLS" (the first
// line's call handle set 0|1, its ring count, the calls the process holds) when its "LineMonitor"
// window receives WM_APP (after the events queued before it) or WM_CLOSE, and after the teardown
// that WM_CLOSE starts, "left APPS LINES CALLS".
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "ce/tapi/line.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "model/line_manager.h"

#include <cstdio>
#include <optional>

namespace {

class Monitor : public LineManager {
public:
    using LineManager::LineManager;
    void on_caller_id(TelephoneLine& line, const std::u16string& number) override {
        std::printf("caller %s call %d\n", ce::to_utf8(number).c_str(),
                    line.call_handle() != 0 ? 1 : 0);
        std::fflush(stdout);
    }
};

std::optional<Monitor>* monitor = nullptr;

void print_state() {
    const auto& lines = (*monitor)->lines();
    const TelephoneLine* first = lines.empty() ? nullptr : lines.front().get();
    std::printf("state %d %u %zu\n", first && first->call_handle() ? 1 : 0,
                first ? static_cast<unsigned>(first->ring_count()) : 0u,
                ce::line_handle_counts().calls);
    std::fflush(stdout);
}

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_APP) {
        print_state();
        return 0;
    }
    if (message == WM_CLOSE) {
        print_state();
        DestroyWindow(window);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int main() {
    std::optional<Monitor> model;
    monitor = &model;
    model.emplace(GetModuleHandleW(nullptr));

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = u"LineMonitor";
    RegisterClassW(&window_class);
    if (!CreateWindowExW(0, u"LineMonitor", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                         nullptr)) {
        return 1;
    }
    std::printf("ready %zu\n", model->lines().size());
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    model.reset();
    const auto left = ce::line_handle_counts();
    std::printf("left %zu %zu %zu\n", left.apps, left.lines, left.calls);
    std::fflush(stdout);
    return 0;
}
