#include "ce/shell/menu_bar.h"

#include "ce/kernel/last_error.h"
#include "ce/shell/shell_screen.h"
#include "ce/user/messages.h"
#include "ce/user/window_geometry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr const char16_t* menu_bar_class = u"menu_worker";

struct MenuBars {
    std::mutex mutex;
    // Bar window to the keys its owner took over and their flags.
    std::map<HWND, std::map<UINT, WORD>> overrides;
    std::vector<std::pair<HWND, HWND>> owners; // {parent, bar}
};

MenuBars& bars() {
    static MenuBars instance;
    return instance;
}

LRESULT menu_bar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& state = bars();
    if (message == SHCMBM_OVERRIDEKEY) {
        const WORD mask = LOWORD(static_cast<DWORD_PTR>(lparam));
        const WORD value = HIWORD(static_cast<DWORD_PTR>(lparam));
        std::lock_guard lock(state.mutex);
        WORD& flags = state.overrides[window][static_cast<UINT>(wparam)];
        flags = static_cast<WORD>((flags & ~mask) | (value & mask));
        return TRUE;
    }
    if (message == WM_DESTROY) {
        std::lock_guard lock(state.mutex);
        state.overrides.erase(window);
        std::erase_if(state.owners, [&](const auto& entry) { return entry.second == window; });
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance) {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [&] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = menu_bar_proc;
        window_class.hInstance = instance;
        window_class.lpszClassName = menu_bar_class;
        registered = RegisterClassW(&window_class) != 0;
    });
    return registered;
}

} // namespace

BOOL SHCreateMenuBar(PSHMENUBARINFO info) {
    if (info == nullptr || info->cbSize != shmenubarinfo_size || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!register_class(info->hInstRes)) {
        return FALSE;
    }
    const ce::ShellScreen screen = ce::shell_screen();
    const int height = ce::menu_bar_height();
    const DWORD style = WS_POPUP | ((info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
    HWND bar =
        CreateWindowExW(WS_EX_NOACTIVATE, menu_bar_class, u"", style, 0, screen.height - height,
                        screen.width, height, info->hwndParent, nullptr, info->hInstRes, nullptr);
    if (bar == nullptr) {
        return FALSE;
    }
    {
        auto& state = bars();
        std::lock_guard lock(state.mutex);
        state.owners.emplace_back(info->hwndParent, bar);
    }
    info->hwndMB = bar;
    return TRUE;
}

HWND SHFindMenuBar(HWND parent) {
    auto& state = bars();
    std::lock_guard lock(state.mutex);
    for (const auto& [owner, bar] : state.owners) {
        if (owner == parent) {
            return bar;
        }
    }
    return nullptr;
}

namespace ce {

int menu_bar_height() {
    return scaled_to_screen(26);
}

WORD menu_bar_key_override(HWND menu_bar, UINT virtual_key) {
    auto& state = bars();
    std::lock_guard lock(state.mutex);
    const auto bar = state.overrides.find(menu_bar);
    if (bar == state.overrides.end()) {
        return 0;
    }
    const auto key = bar->second.find(virtual_key);
    return key == bar->second.end() ? 0 : key->second;
}

} // namespace ce
