// ce-device type: types text into the program in front, as the device's keyboard does: one
// WM_CHAR per UTF-16 unit, which the program's queue hands to its focused control (an edit
// control typed into); a line break types Enter.
#include "command.h"

#include "ce/locale/text.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command type_command;
const Command type_command{
    "type", "type text into the focused control of the program in front",
    "type TEXT\n\n"
    "Sends the characters of TEXT (UTF-8) to the window in front as WM_CHAR messages, one per\n"
    "UTF-16 unit; the program hands them to the control that has its keyboard focus, such as an\n"
    "edit field being typed into. A line break in TEXT types Enter. Exits with 1 when no window\n"
    "is in front or it does not take the characters.",
    run};

namespace {

// lParam of a typed character: repeat count 1.
constexpr LPARAM typed_lparam = 1;

int run(std::span<char*> args) {
    if (args.size() != 1) {
        return usage_error(type_command);
    }
    const int length = static_cast<int>(std::strlen(args[0]));
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    text.resize(static_cast<std::size_t>(
        length == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, args[0], length, text.data(), length)));
    HWND front = GetForegroundWindow();
    if (front == nullptr) {
        std::fprintf(stderr, "ce-device type: no window is in front\n");
        return 1;
    }
    for (char16_t unit : text) {
        const WPARAM character = unit == u'\n' ? u'\r' : unit;
        if (!PostMessageW(front, WM_CHAR, character, typed_lparam)) {
            std::fprintf(stderr, "ce-device type: the window in front did not take the text\n");
            return 1;
        }
    }
    return 0;
}

} // namespace
} // namespace ce_device
