/*
 * Shows a message box and returns the id of the chosen button. A window of class "Dialog" stands
 * for the box while it is open. The answer comes from an SDL box when a display is in use; without
 * one, or when SDL fails, the text goes to standard error, the thread's messages are handled for a
 * set time, and the default button is the answer. Both ways end by destroying the window and, if
 * nothing else has the foreground, giving it back to the window that had it.
 */
#include "ce/user/message_box.h"

#include "ce/display/sdl_library.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace ce {
namespace {

constexpr char16_t dialog_class[] = u"Dialog";

struct Button {
    int id;
    const char* label;
};

std::vector<Button> buttons_for(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index past the end takes the last button:
// MB_DEFBUTTON3 with OK and Cancel gives Cancel. The list must not be empty, and buttons_for
// returns at least one button for any type.
int default_button(UINT type, const std::vector<Button>& buttons) {
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[std::min(index, buttons.size() - 1)].id;
}

// A non-empty CE_DISPLAY decides alone, and any value but "sdl" means no box; only without it do
// the X11 and Wayland variables count.
bool sdl_display() {
    const char* configured = std::getenv("CE_DISPLAY");
    if (configured && *configured) {
        return std::string(configured) == "sdl";
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

double headless_seconds() {
    const char* configured = std::getenv("CE_MESSAGEBOX_SECONDS");
    if (!configured || !*configured) {
        return 0.0;
    }
    char* end = nullptr;
    const double seconds = std::strtod(configured, &end);
    // The whole text must be a number: "2.5" waits 2.5 seconds, "2s" and negative values do not
    // wait, and 99999 is cut to 3600.
    return end && *end == '\0' && seconds > 0.0 ? std::min(seconds, 3600.0) : 0.0;
}

LRESULT dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE) {
        return 0; // the box ends when it is answered, not when its window is closed
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Handles the thread's messages, as the box's own loop does on the device, until the deadline
// passes or the quit message comes (it is posted again for the caller's loop).
void run_modal_loop(std::chrono::steady_clock::time_point deadline) {
    const int queue_fd = message_queue_fd();
    for (;;) {
        MSG message;
        // The queue is emptied before the deadline is checked, so messages already waiting are
        // handled even when the wait is 0 seconds.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is cut to whole milliseconds, so less than one counts as over. Otherwise
        // poll sleeps until a message arrives or the time is up, and the loop looks again.
        if (left.count() <= 0) {
            return;
        }
        pollfd entry{queue_fd, POLLIN, 0};
        ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
    }
}

// The SDL box. SDL wants it shown from the thread that runs the program's windows, so this
// thread's messages wait meanwhile (messages from other programs queue, and their sends give up
// after their bounded wait). Nothing when SDL cannot show one.
std::optional<int> show_sdl_box(const std::string& text, const std::string& caption, UINT type,
                                const std::vector<Button>& buttons) {
    std::vector<SDL_MessageBoxButtonData> sdl_buttons;
    const int chosen_default = default_button(type, buttons);
    for (const auto& button : buttons) {
        Uint32 flags = 0;
        if (button.id == chosen_default) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        // A lone OK button gets both flags, so Return and Escape both answer it. A Yes/No box has
        // no Escape button.
        if (button.id == IDCANCEL || (buttons.size() == 1)) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        sdl_buttons.push_back({flags, button.id, button.label});
    }
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    if ((type & MB_ICONMASK) == MB_ICONHAND) {
        kind = SDL_MESSAGEBOX_ERROR;
    } else if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) {
        kind = SDL_MESSAGEBOX_WARNING;
    }
    SDL_MessageBoxData data{kind,
                            nullptr,
                            caption.c_str(),
                            text.c_str(),
                            static_cast<int>(sdl_buttons.size()),
                            sdl_buttons.data(),
                            nullptr};
    // A library that does not load and a box that cannot be shown both give an empty result, which
    // sends MessageBoxW on to the standard error path.
    const sdl::Library* sdl = sdl::load();
    if (sdl == nullptr) {
        return std::nullopt;
    }
    int pressed = -1;
    const int result = sdl->ShowMessageBox(&data, &pressed);
    if (result != 0) {
        return std::nullopt;
    }
    if (pressed < 0) { // closed without a button: the escape answer
        const bool cancel = std::any_of(buttons.begin(), buttons.end(),
                                        [](const Button& b) { return b.id == IDCANCEL; });
        // Closing a Yes/No box gives its default button, as there is no Cancel to return.
        return cancel ? IDCANCEL : chosen_default;
    }
    return pressed;
}

} // namespace
} // namespace ce

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    // A null text becomes an empty one, and a null caption becomes "Error".
    const std::string body = ce::to_utf8(text ? text : u"");
    const std::string title = ce::to_utf8(caption ? caption : u"Error");

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = ce::dialog_procedure;
    window_class.lpszClassName = ce::dialog_class;
    // From the second box on the class already exists, which is fine; any other failure returns 0
    // without showing anything.
    if (!RegisterClassW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return 0;
    }
    // Read before the box's window is created, since that window may take the foreground.
    HWND previous = GetForegroundWindow();
    // The box's window has no parent: another start looks for it among the top-level windows.
    HWND dialog =
        CreateWindowExW(0, ce::dialog_class, caption ? caption : u"Error", WS_POPUP | WS_VISIBLE, 0,
                        0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!dialog) {
        return 0;
    }
    const auto buttons = ce::buttons_for(type);
    std::optional<int> answer;
    if (ce::sdl_display()) {
        answer = ce::show_sdl_box(body, title, type, buttons);
    }
    if (!answer) {
        std::string shown = body;
        // One final newline is dropped because the format string adds its own.
        if (!shown.empty() && shown.back() == '\n') {
            shown.pop_back();
        }
        std::fprintf(stderr, "MessageBox \"%s\": %s\n", title.c_str(), shown.c_str());
        // Flushed before the wait, so the text can be read while the box is still open.
        std::fflush(stderr);
        const auto moment = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(ce::headless_seconds()));
        ce::run_modal_loop(std::chrono::steady_clock::now() + moment);
        answer = ce::default_button(type, buttons);
    }
    DestroyWindow(dialog);
    // Messages handled during the wait may have destroyed the earlier window, so it is checked
    // again before it gets the foreground.
    if (!GetForegroundWindow() && previous && IsWindow(previous)) {
        SetForegroundWindow(previous);
    }
    return *answer;
}
