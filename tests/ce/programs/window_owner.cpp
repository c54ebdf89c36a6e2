// A device program with one top-level window, for tests: window_owner CLASS TITLE MODE
//   serve       handles its messages and reports them on stdout until its window is closed
//   hang        never looks at its messages again
//   child       as serve, with a child window of the same class beside the top-level one
//   messagebox  shows a message box titled TITLE with the text "Please run links\n"
// Prints "hwnd N" once the window exists (and "child N" for the child).
#include "ce/locale/utf8.h"
#include "ce/user/message_box.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        std::u16string text(static_cast<const char16_t*>(copy->lpData), copy->cbData / 2);
        std::printf("copydata %lu %s\n", static_cast<unsigned long>(copy->dwData),
                    ce::to_utf8(text).c_str());
        std::fflush(stdout);
        return 77;
    }
    case WM_USER + 1:
        std::printf("posted %lu %ld\n", static_cast<unsigned long>(wparam),
                    static_cast<long>(lparam));
        std::fflush(stdout);
        return 0;
    case WM_ACTIVATE:
        std::printf("activate %u\n", static_cast<unsigned>(LOWORD(wparam)));
        std::fflush(stdout);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::u16string class_name = ce::from_utf8(argv[1]);
    const std::u16string title = ce::from_utf8(argv[2]);
    const std::string mode = argv[3];
    if (mode == "messagebox") {
        const int answer = MessageBoxW(nullptr, u"Please run links\n", title.c_str(), MB_OK);
        std::printf("answer %d\n", answer);
        return 0;
    }
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = class_name.c_str();
    if (!RegisterClassW(&window_class)) {
        return 3;
    }
    HWND window = CreateWindowExW(0, class_name.c_str(), title.c_str(), WS_VISIBLE, 0, 0, 480, 640,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        return 4;
    }
    std::printf("hwnd %lu\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
    if (mode == "child") {
        HWND child = CreateWindowExW(0, class_name.c_str(), title.c_str(), WS_CHILD | WS_VISIBLE, 0,
                                     0, 10, 10, window, nullptr, nullptr, nullptr);
        std::printf("child %lu\n",
                    static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(child)));
    }
    std::fflush(stdout);
    if (mode == "hang") {
        for (;;) {
            ::pause();
        }
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
