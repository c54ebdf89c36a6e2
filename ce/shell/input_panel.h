// The phone's input panel (the on-screen keyboard): a panel of the screen's width standing on the
// menu bar. While it is up the visible desktop ends at its top. Each change is announced to the
// top-level windows of this process with WM_SETTINGCHANGE (wParam SPI_SETSIPINFO), posted, as the
// device's panel does from its own thread.
#pragma once

#include "ce/kernel/geometry.h"
#include "ce/user/system_parameters.h"
#include "ce/user/window.h"

struct SIPINFO {
    DWORD cbSize; // the device's record size: sipinfo_size
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};

// The record's size as programs of the device give it.
inline constexpr DWORD sipinfo_size = 48;

inline constexpr DWORD SIPF_OFF = 0x00000000;
inline constexpr DWORD SIPF_ON = 0x00000001;

// SHSipPreference requests.
enum SIPSTATE { SIP_UNCHANGED = 0, SIP_UP, SIP_DOWN, SIP_FORCEDOWN, SIP_INPUTDIALOG };

// SPI_GETSIPINFO fills the record (cbSize must be sipinfo_size); SPI_SETSIPINFO takes SIPF_ON of
// its flags. FALSE with ERROR_INVALID_PARAMETER otherwise.
BOOL SHSipInfo(UINT action, UINT param, void* info, UINT win_ini);
// Raises (SIP_UP) or lowers (SIP_DOWN, SIP_FORCEDOWN) the panel for a window of this process;
// SIP_UNCHANGED and SIP_INPUTDIALOG change nothing.
BOOL SHSipPreference(HWND window, SIPSTATE state);

namespace ce {

// The panel's height: 80 pixels at 96 dots per inch.
int input_panel_height();

} // namespace ce
