// Window classes and windows. A window belongs to the thread that created it; its messages go to
// that thread's queue (messages.h). Top-level windows (those without WS_CHILD) are published in the
// device's window directory, so that every program of the device finds them with EnumWindows and
// reaches them with SendMessageW and PostMessageW; a window of a process that has died is gone.
// Handles are unique across the device's processes.
#pragma once

#include "ce/kernel/geometry.h"
#include "ce/kernel/win_types.h"

struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;

using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM lparam);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// The record WM_CREATE carries in lParam.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Registers a class for the calling process. Class names are case-insensitive. Fails with
// ERROR_CLASS_ALREADY_EXISTS for a name that is registered already.
ATOM RegisterClassW(const WNDCLASSW* window_class);
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);

// Creates a window of a registered class, owned by the calling thread. WM_CREATE runs inside the
// call; a WM_CREATE answer of -1 destroys the window again and the call returns null. A top-level
// window created with WS_VISIBLE becomes the foreground window. CW_USEDEFAULT places a window at
// (0, 0) and gives it no size.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Only the owning thread destroys a window: WM_DESTROY to it, then its children are destroyed,
// then the handle is invalid. Capture, focus and the foreground record let go of it.
BOOL DestroyWindow(HWND window);
// The default handling: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep the window's text,
// WM_CLOSE destroys the window, WM_PAINT validates it, an active WM_ACTIVATE gives the window the
// focus; everything else answers 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The window queries below answer for windows of every program of the device; a window of
// another process is read from the window directory.
int GetClassNameW(HWND window, LPWSTR buffer, int buffer_units);
int GetWindowTextW(HWND window, LPWSTR buffer, int buffer_units);
int GetWindowTextLengthW(HWND window);
// Windows of this process only; a top-level window's new text is published.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// The parent of a child window, or the owner given at the creation of a top-level window.
HWND GetParent(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id);
// Windows of this process only. Showing a top-level window (other than with SW_SHOWNA or
// SW_SHOWNOACTIVATE) makes it the foreground window. Returns whether it was visible before.
BOOL ShowWindow(HWND window, int command);
// Records the window as the device's foreground window; the window that was in front receives
// WM_ACTIVATE with WA_INACTIVE, the new one WM_ACTIVATE with WA_ACTIVE (sent on the calling
// thread, posted to other threads and processes).
BOOL SetForegroundWindow(HWND window);
// Null when the recorded window no longer exists.
HWND GetForegroundWindow();
// Enumerates the top-level windows of every program of the device, the foreground window first,
// then the newest first. A busy or hung program never holds the listing up. Returns FALSE when
// the callback stopped it.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lparam);

// Geometry and painting: window_geometry.h.

// Keyboard focus of the calling thread: WM_KILLFOCUS to the window losing it, WM_SETFOCUS to the
// one gaining it. Windows of the calling thread only. Returns the previous focus window.
HWND SetFocus(HWND window);
HWND GetFocus();
