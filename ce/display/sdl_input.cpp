#include "ce/display/sdl_input.h"

#include "ce/display/sdl_library.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace ce {
namespace {

constexpr UINT pump_interval_ms = 10;
constexpr LPARAM key_down_lparam = 1;
constexpr LPARAM auto_repeat_bit = LPARAM{1} << 30;
constexpr LPARAM key_up_lparam = static_cast<LPARAM>(0xC0000001u);

// The inputs of this thread's SDL windows, linked through their `next_`, and the timer that feeds
// them. Plain pointers and numbers only: an input may go at the process's exit, after the
// thread's other objects (its message queue among them) are gone, so its destructor touches
// nothing but this list; the timer stops itself once the list is empty.
thread_local SdlInput* first_input = nullptr;
thread_local UINT_PTR pump_timer = 0;
// Changes whenever an input comes or goes.
thread_local unsigned list_generation = 0;

void pump_on_timer(HWND, UINT, UINT_PTR, DWORD) {
    if (first_input == nullptr) {
        KillTimer(nullptr, pump_timer);
        pump_timer = 0;
        return;
    }
    SdlInput::pump();
}

LPARAM pen_position(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The character a control key types, or 0.
char16_t control_character(UINT vk) {
    switch (vk) {
    case VK_RETURN:
        return u'\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return u'\t';
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

bool soft_key(UINT vk) {
    return vk == VK_F1 || vk == VK_F2;
}

} // namespace

UINT virtual_key_from_sdl(std::int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<UINT>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<UINT>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F9) {
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_APPLICATION:
        return VK_APPS;
    default:
        return 0;
    }
}

SdlInput::SdlInput(std::uint32_t sdl_window_id, HWND window, std::function<void()> show_again)
    : sdl_window_id_(sdl_window_id)
    , window_(window)
    , show_again_(std::move(show_again)) {
    next_ = first_input;
    first_input = this;
    ++list_generation;
    if (pump_timer == 0) {
        pump_timer = SetTimer(nullptr, 0, pump_interval_ms, pump_on_timer);
    }
}

SdlInput::~SdlInput() {
    for (SdlInput** link = &first_input; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            ++list_generation;
            break;
        }
    }
}

void SdlInput::pump() {
    // Nothing to hear while SDL was never loaded.
    const sdl::Library* sdl = sdl::loaded();
    if (sdl == nullptr || sdl->WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (sdl->PollEvent(&event) == 1) {
        // Each input takes its own window's events. A message sent on the way (activation, the
        // end of the capture) may end an input: the event then goes no further.
        const unsigned generation = list_generation;
        for (SdlInput* input = first_input; input != nullptr;) {
            SdlInput* next = input->next_;
            input->handle(event);
            if (list_generation != generation) {
                break;
            }
            input = next;
        }
    }
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == sdl_window_id_ && event.button.button == SDL_BUTTON_LEFT) {
            pen_down_ = true;
            PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON,
                         pen_position(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == sdl_window_id_) {
            PostMessageW(window_, WM_MOUSEMOVE, pen_down_ ? MK_LBUTTON : 0,
                         pen_position(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == sdl_window_id_ && event.button.button == SDL_BUTTON_LEFT &&
            pen_down_) {
            pen_down_ = false;
            PostMessageW(window_, WM_LBUTTONUP, 0, pen_position(event.button.x, event.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.windowID != sdl_window_id_) {
            break;
        }
        const UINT vk = virtual_key_from_sdl(event.key.keysym.sym);
        if (vk == 0) {
            break;
        }
        const bool down = event.type == SDL_KEYDOWN;
        if (soft_key(vk)) {
            // Soft keys do not repeat.
            if (!event.key.repeat) {
                PostMessageW(window_, WM_HOTKEY, vk,
                             MAKELPARAM(down ? 0 : MOD_KEYUP, static_cast<WORD>(vk)));
            }
            break;
        }
        if (!down) {
            PostMessageW(window_, WM_KEYUP, vk, key_up_lparam);
            break;
        }
        const LPARAM lparam = key_down_lparam | (event.key.repeat ? auto_repeat_bit : 0);
        PostMessageW(window_, WM_KEYDOWN, vk, lparam);
        if (const char16_t character = control_character(vk)) {
            PostMessageW(window_, WM_CHAR, character, lparam);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (event.text.windowID == sdl_window_id_) {
            for (const char16_t unit : from_utf8(event.text.text)) {
                PostMessageW(window_, WM_CHAR, unit, key_down_lparam);
            }
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != sdl_window_id_) {
            break;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (GetForegroundWindow() != window_) {
                SetForegroundWindow(window_);
            } else {
                PostMessageW(window_, WM_ACTIVATE, WA_ACTIVE, 0);
            }
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (pen_down_) {
                // The pen went away with the focus: its capture ends without a release.
                pen_down_ = false;
                if (GetCapture() == window_) {
                    ReleaseCapture();
                }
            }
            PostMessageW(window_, WM_ACTIVATE, WA_INACTIVE, 0);
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && show_again_) {
            // The program presents only when its frame changes: an idle one would leave the
            // exposed window empty.
            show_again_();
        }
        break;
    default:
        break;
    }
}

} // namespace ce
