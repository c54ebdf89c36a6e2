// Full-screen control of the phone shell: whether the taskbar at the top of the screen, the
// input-panel button and the start icon show while a window is in front. The device draws none of
// them; it keeps what was asked so that layouts and tests can see it.
#pragma once

#include "ce/user/window.h"

inline constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
inline constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
inline constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
inline constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

// FALSE with ERROR_INVALID_PARAMETER for a window that is not an unowned top-level window of this
// process or flags that both show and hide one part.
BOOL SHFullScreen(HWND window, DWORD state);

namespace ce {

struct FullScreenState {
    HWND window = nullptr; // the window the state was last set for
    bool taskbar = true;
    bool sip_button = true;
    bool start_icon = true;
};

FullScreenState full_screen_state();

} // namespace ce
