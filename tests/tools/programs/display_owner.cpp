// A device program with a window and a display: it presents one frame of a pattern chosen by its
// seed, prints "presented" and then serves its window until it is closed.
//   display_owner TITLE SEED
#include "ce/display/display.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

LRESULT window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::u16string title = ce::from_utf8(argv[1]);
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.lpszClassName = u"DisplayOwner";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, u"DisplayOwner", title.c_str(), WS_VISIBLE, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
    ce::DisplayConfig config{};
    auto display = ce::Display::Create(window, config);
    if (window == nullptr || !display || !display->begin_frame()) {
        return 1;
    }
    auto& back = display->back_buffer();
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            back.row(y)[x] = static_cast<std::uint16_t>((x * 2053u + y * 40503u + seed) & 0xFFFF);
        }
    }
    if (!display->present(0)) {
        return 1;
    }
    std::printf("presented\n");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
