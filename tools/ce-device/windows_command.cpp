// ce-device windows: lists the top-level windows of the device's programs, as EnumWindows sees
// them: the window in front first, then the newest first.
#include "command.h"

#include "ce/locale/utf8.h"
#include "ce/user/window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command windows_command;
const Command windows_command{
    "windows", "list the device's top-level windows",
    "windows\n\n"
    "Prints one line per top-level window of the device's programs: its handle, the process\n"
    "that owns it, whether it is visible, '*' for the window in front, its class and its title\n"
    "(control characters shown as escapes such as \\n or \\x1b, a backslash doubled).\n"
    "Reading the list never waits for a program, even a hung one.",
    run};

namespace {

struct Row {
    std::string handle, process, visible, front, window_class, title;
};

BOOL collect(HWND window, LPARAM lparam) {
    auto* windows = reinterpret_cast<std::vector<HWND>*>(lparam);
    windows->push_back(window);
    return TRUE;
}

// A program's text as one line of output: control characters (C0, DEL, C1) become escapes such
// as \n, \t or \x1b, and a backslash is doubled, so no text can end a line or pass for another.
std::string printable(std::u16string_view text) {
    struct Named {
        char16_t unit;
        const char16_t* escape;
    };
    static constexpr Named named[] = {
        {u'\\', u"\\\\"}, {u'\n', u"\\n"}, {u'\r', u"\\r"}, {u'\t', u"\\t"}};
    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string escaped;
    for (const char16_t unit : text) {
        const auto* name = std::find_if(std::begin(named), std::end(named),
                                        [unit](const Named& n) { return n.unit == unit; });
        if (name != std::end(named)) {
            escaped += name->escape;
        } else if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) {
            escaped += u"\\x";
            escaped += digits[unit >> 4];
            escaped += digits[unit & 0xF];
        } else {
            escaped += unit;
        }
    }
    return ce::to_utf8(escaped);
}

std::string text_of(HWND window, int (*get)(HWND, LPWSTR, int)) {
    char16_t buffer[MAX_PATH];
    const int length = get(window, buffer, MAX_PATH);
    return printable(std::u16string_view(buffer, static_cast<std::size_t>(length)));
}

int run(std::span<char*> args) {
    if (!args.empty()) {
        return usage_error(windows_command);
    }
    std::vector<HWND> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    const HWND front = GetForegroundWindow();
    std::vector<Row> rows{{"HANDLE", "PROCESS", "VISIBLE", "FRONT", "CLASS", "TITLE"}};
    for (HWND window : windows) {
        DWORD process = 0;
        if (!GetWindowThreadProcessId(window, &process)) {
            continue; // gone since the listing
        }
        rows.push_back({std::to_string(reinterpret_cast<std::uintptr_t>(window)),
                        std::to_string(process), IsWindowVisible(window) ? "yes" : "no",
                        window == front ? "*" : "", text_of(window, GetClassNameW),
                        text_of(window, GetWindowTextW)});
    }
    std::size_t widths[5] = {};
    for (const auto& row : rows) {
        const std::string* cells[5] = {&row.handle, &row.process, &row.visible, &row.front,
                                       &row.window_class};
        for (int i = 0; i < 5; ++i) {
            widths[i] = std::max(widths[i], cells[i]->size());
        }
    }
    for (const auto& row : rows) {
        std::printf("%-*s  %-*s  %-*s  %-*s  %-*s  %s\n", static_cast<int>(widths[0]),
                    row.handle.c_str(), static_cast<int>(widths[1]), row.process.c_str(),
                    static_cast<int>(widths[2]), row.visible.c_str(), static_cast<int>(widths[3]),
                    row.front.c_str(), static_cast<int>(widths[4]), row.window_class.c_str(),
                    row.title.c_str());
    }
    return 0;
}

} // namespace
} // namespace ce_device
