// A device program with one full-screen window that reports the pen messages it receives:
// "pen MESSAGE X Y" (message in decimal). Prints "ready" once the window exists.
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdint>
#include <cstdio>

namespace {

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        std::printf("pen %u %d %d\n", message,
                    static_cast<std::int16_t>(LOWORD(static_cast<DWORD_PTR>(lparam))),
                    static_cast<std::int16_t>(HIWORD(static_cast<DWORD_PTR>(lparam))));
        std::fflush(stdout);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int main() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = u"PenWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, u"PenWindow", u"Pen", WS_VISIBLE, 0, 0, 480, 640, nullptr,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
