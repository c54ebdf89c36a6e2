#include "ce/shell/input_panel.h"

#include "ce/kernel/last_error.h"
#include "ce/kernel/process.h"
#include "ce/shell/menu_bar.h"
#include "ce/shell/shell_screen.h"
#include "ce/user/messages.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<bool> panel_up{false};

BOOL collect_own(HWND window, LPARAM lparam) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    }
    return TRUE;
}

void set_panel(bool up) {
    if (panel_up.exchange(up) == up) {
        return;
    }
    std::vector<HWND> windows;
    EnumWindows(collect_own, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        PostMessageW(window, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    }
}

} // namespace

BOOL SHSipInfo(UINT action, UINT, void* info, UINT) {
    auto* record = static_cast<SIPINFO*>(info);
    if (record == nullptr || (action != SPI_GETSIPINFO && action != SPI_SETSIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action == SPI_SETSIPINFO) {
        set_panel((record->fdwFlags & SIPF_ON) != 0);
        return TRUE;
    }
    if (record->cbSize != sipinfo_size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ce::ShellScreen screen = ce::shell_screen();
    const LONG panel_bottom = screen.height - ce::menu_bar_height();
    const LONG panel_top = panel_bottom - ce::input_panel_height();
    const bool up = panel_up.load();
    record->fdwFlags = up ? SIPF_ON : SIPF_OFF;
    record->rcSipRect = {0, panel_top, screen.width, panel_bottom};
    record->rcVisibleDesktop = {0, ce::menu_bar_height(), screen.width,
                                up ? panel_top : panel_bottom};
    record->dwImDataSize = 0;
    record->pvImData = nullptr;
    return TRUE;
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state == SIP_UP) {
        set_panel(true);
    } else if (state == SIP_DOWN || state == SIP_FORCEDOWN) {
        set_panel(false);
    }
    return TRUE;
}

namespace ce {

int input_panel_height() {
    return scaled_to_screen(80);
}

} // namespace ce
