// Handles every message waiting in the calling thread's queue, as a program's loop would, except
// timers: they stay waiting, so that a window timer that falls due faster than a frame is drawn
// (a slow machine, a sanitizer) cannot keep the pump going for ever.
#pragma once

#include "ce/user/messages.h"

#include <limits>
#include <string>

namespace test {

inline void pump_messages() {
    MSG message{};
    for (;;) {
        if (!PeekMessageW(&message, nullptr, 1, WM_TIMER - 1, PM_REMOVE) &&
            !PeekMessageW(&message, nullptr, WM_TIMER + 1, std::numeric_limits<UINT>::max(),
                          PM_REMOVE)) {
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A window's text, through GetWindowTextW.
inline std::u16string window_text(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace test
