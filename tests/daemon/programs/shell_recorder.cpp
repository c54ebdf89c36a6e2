// Stands in for Hearthpane.exe in the daemon's tests: a single instance with the shell's main
// window class, which reports on its standard output
//   "start WORD"      the command line it was started with,
//   "handed over"     when a running instance took that command line (it then ends),
//   "received WORD"   every command line handed to it by WM_COPYDATA,
//   "wrote N" / "not written N"  after writing the code N to the lock queue, which it does when its
//                     window receives WM_APP with N in wParam.
// It ends when its window is closed.
#include "ce/kernel/program_entry.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/queue_message.h"
#include "platform/write_queue.h"
#include "skin_ui/app/application.h"

#include <cstdio>
#include <string>

namespace {

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        const std::u16string text(static_cast<const char16_t*>(copy->lpData), copy->cbData / 2);
        report("received " + ce::to_utf8(text));
        return TRUE;
    }
    case WM_APP: {
        WriteQueue queue(lock_queue_name);
        const bool written = queue.create() && queue.write_message(static_cast<BYTE>(wparam));
        report((written ? "wrote " : "not written ") + std::to_string(wparam));
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
    const std::u16string words = command_line;
    report("start " + ce::to_utf8(words));
    if (Application::show_running_instance_open_bracket(words, u"Hearthpane")) {
        report("handed over");
        return 0;
    }
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = u"TessaroClass_Hearthpane";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, u"Hearthpane", WS_VISIBLE, 0, 0,
                                  480, 640, nullptr, nullptr, nullptr, nullptr);
    Application::show_running_instance_close_bracket();
    if (window == nullptr) {
        report("no window");
        return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
