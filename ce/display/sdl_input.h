// Input from an SDL window, as the device's messages to the device window it shows: the left mouse
// button or a touch is the pen (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP; losing the focus while
// the pen is down takes the capture away), keys come as WM_KEYDOWN (auto-repeat in bit 30) and
// WM_KEYUP, typed text and the control keys Enter, Backspace, Tab and Esc as WM_CHAR, F1 and F2
// (the soft keys) as hot keys, focus as activation and closing as WM_CLOSE. When the window
// system exposes the window, its last frame is shown again.
//
// Events are taken from SDL on the thread that attached the window, every 10 ms by a thread
// timer of its message queue, so that input arrives whether the loop waits in GetMessageW or
// peeks between frames.
#pragma once

#include "ce/user/window.h"

#include <cstdint>
#include <functional>

union SDL_Event;

namespace ce {

class SdlInput {
public:
    // Starts taking the SDL window's events for the device window; `show_again` puts the last
    // frame back on the screen after the window system exposed it.
    SdlInput(std::uint32_t sdl_window_id, HWND window, std::function<void()> show_again = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Turns one event of the SDL window into messages; events of other windows are ignored.
    void handle(const SDL_Event& event);

    // Takes every pending SDL event to the input of its window.
    static void pump();

private:
    std::uint32_t sdl_window_id_;
    HWND window_;
    std::function<void()> show_again_;
    bool pen_down_ = false;
    SdlInput* next_ = nullptr;
};

// The device's virtual key for an SDL key code; 0 for a key the device has not.
UINT virtual_key_from_sdl(std::int32_t sdl_key);

} // namespace ce
