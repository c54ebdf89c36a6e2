// standin.exe: a device program that stands for "another running program" in tests and on a
// running device. It opens one top-level window and ends when the window is closed.
//   standin.exe --class CLASS --title TITLE [--ignore-close] [--hidden]
// It prints "ready" once the window exists and "close" for every WM_CLOSE it receives; with
// --ignore-close it stays open. --hidden leaves the window invisible.
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool ignore_close = false;

LRESULT window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CLOSE:
        std::printf("close\n");
        std::fflush(stdout);
        if (ignore_close) {
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int usage() {
    std::fprintf(stderr,
                 "usage: standin.exe --class CLASS --title TITLE [--ignore-close] [--hidden]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::u16string class_name;
    std::u16string title;
    bool have_class = false;
    bool hidden = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--class" && i + 1 < argc) {
            class_name = ce::from_utf8(argv[++i]);
            have_class = true;
        } else if (arg == "--title" && i + 1 < argc) {
            title = ce::from_utf8(argv[++i]);
        } else if (arg == "--ignore-close") {
            ignore_close = true;
        } else if (arg == "--hidden") {
            hidden = true;
        } else {
            return usage();
        }
    }
    if (!have_class || class_name.empty()) {
        return usage();
    }

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassW(&window_class) == 0) {
        std::fprintf(stderr, "standin: cannot register the window class\n");
        return 1;
    }
    const DWORD style = hidden ? WS_OVERLAPPED : WS_VISIBLE;
    HWND window = CreateWindowExW(0, class_name.c_str(), title.c_str(), style, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "standin: cannot create the window\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
