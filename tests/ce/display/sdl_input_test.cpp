/*
 * Feeds hand-made SDL events to SdlInput and checks the window messages that come out. A window
 * whose procedure records selected messages stands in for the program; take() pumps its queue and
 * returns what was recorded since the last call. No SDL window is opened: events are matched by a
 * window id alone. The expected lists are complete and ordered, so an event that should be ignored
 * shows up as an extra entry.
 */
#include "ce/display/sdl_input.h"

#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window.h"
#include "tests/support/scratch_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool operator==(const Received&) const = default;
};

// The window procedure is a plain function without access to the fixture, so it reaches the
// current test's list through this pointer.
std::vector<Received>* received = nullptr;

// Recorded messages stop here: WM_CLOSE does not reach DefWindowProcW, whose usual answer is to
// destroy the window. Other messages take the default path and leave no trace, so a new kind of
// message must be listed before a test can expect it.
LRESULT record(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_HOTKEY:
    case WM_CLOSE:
    case WM_CAPTURECHANGED:
        received->push_back({message, wparam, lparam});
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

constexpr std::uint32_t sdl_window = 7;

class SdlInputTest : public testing::Test {
protected:
    SdlInputTest() {
        // Set before the window exists, because the window procedure may run from its creation on.
        received = &messages;
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = record;
        window_class.lpszClassName = u"SdlInputTarget";
        RegisterClassW(&window_class);
        window = CreateWindowExW(0, u"SdlInputTarget", u"", WS_POPUP, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        input = std::make_unique<ce::SdlInput>(sdl_window, window);
    }
    ~SdlInputTest() override {
        // The input goes first, as it was given the window's handle; the class can be unregistered
        // once its window is gone. The pointer is cleared last, since destroying the window can
        // still call record.
        input.reset();
        DestroyWindow(window);
        UnregisterClassW(u"SdlInputTarget", nullptr);
        received = nullptr;
    }

    // The posted messages, handled in order.
    std::vector<Received> take() {
        // TranslateMessage is not called, so a WM_CHAR in the result comes from SdlInput and not
        // from this loop. Messages sent directly to the window are already in the list before the
        // posted ones are dispatched.
        MSG message{};
        while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        std::vector<Received> taken = messages;
        messages.clear();
        return taken;
    }

    static SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint32 id = sdl_window) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = sdl_window;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = sdl_window;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }
    static SDL_Event window_event(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = sdl_window;
        event.window.event = what;
        return event;
    }

    test::ScratchDevice device;
    std::vector<Received> messages;
    HWND window = nullptr;
    std::unique_ptr<ce::SdlInput> input;
};

TEST_F(SdlInputTest, LeftButtonIsThePen) {
    input->handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    input->handle(motion(12, 22));
    // The right button and the release with window id 99 produce nothing, and the pen stays down
    // through both until the real release.
    input->handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
    input->handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 14, 24, 99)); // another window
    input->handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 25));
    // Movement is reported with the pen up too, then with no button in wparam.
    input->handle(motion(16, 26));
    EXPECT_EQ(take(), (std::vector<Received>{{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
                                             {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 22)},
                                             {WM_LBUTTONUP, 0, MAKELPARAM(15, 25)},
                                             {WM_MOUSEMOVE, 0, MAKELPARAM(16, 26)}}));
}

TEST_F(SdlInputTest, KeysRepeatTypeAndSoftKeysComeAsHotKeys) {
    // Bits 31 and 30 mark a key going up that was down before; the low part is a repeat count of
    // 1.
    const LPARAM up = static_cast<LPARAM>(0xC0000001u);
    input->handle(key(SDL_KEYDOWN, SDLK_q));
    // A repeat is told from a first press by bit 30, the key having been down already.
    input->handle(key(SDL_KEYDOWN, SDLK_q, true));
    input->handle(key(SDL_KEYUP, SDLK_q));
    // Escape brings its character 27 along with the key. Q does not: letters arrive through
    // SDL_TEXTINPUT, and typing one from the key as well would double it.
    input->handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input->handle(key(SDL_KEYDOWN, SDLK_F1));
    // A held soft key adds no second WM_HOTKEY; its release is reported with MOD_KEYUP.
    input->handle(key(SDL_KEYDOWN, SDLK_F1, true));
    input->handle(key(SDL_KEYUP, SDLK_F1));
    input->handle(key(SDL_KEYDOWN, SDLK_F12)); // no such key on the device
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = sdl_window;
    // The bytes C3 A9 are one character in UTF-8, U+00E9, so the text yields two WM_CHAR messages
    // and not three.
    std::strcpy(text.text.text, "q\xC3\xA9");
    input->handle(text);
    EXPECT_EQ(take(), (std::vector<Received>{
                          {WM_KEYDOWN, 'Q', 1},
                          {WM_KEYDOWN, 'Q', 1 | (LPARAM{1} << 30)},
                          {WM_KEYUP, 'Q', up},
                          {WM_KEYDOWN, VK_ESCAPE, 1},
                          {WM_CHAR, 27, 1},
                          {WM_HOTKEY, VK_F1, MAKELPARAM(0, VK_F1)},
                          {WM_HOTKEY, VK_F1, MAKELPARAM(MOD_KEYUP, VK_F1)},
                          {WM_CHAR, u'q', 1},
                          {WM_CHAR, 0xE9, 1},
                      }));
}

TEST_F(SdlInputTest, LosingTheFocusWithThePenDownEndsTheCapture) {
    input->handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
    // Discards the recorded pen press, so that the final list starts with the loss of focus.
    take();
    SetCapture(window); // as the window's pen-down handling does
    // Losing the focus lifts the pen inside SdlInput and releases the capture. The later button-up
    // then finds no pen down and adds no WM_LBUTTONUP.
    input->handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(GetCapture(), nullptr);
    input->handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 6, 6)); // no release follows
    input->handle(window_event(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(take(), (std::vector<Received>{{WM_CAPTURECHANGED, 0, 0}, {WM_CLOSE, 0, 0}}));
}

} // namespace
