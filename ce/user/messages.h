// Messages and message queues. Every thread has one queue, made when it first needs one. Posted
// messages wait in it; messages sent from other threads or processes are handled inside the
// receiving thread's GetMessageW, PeekMessageW or SendMessageW. A message to a window of another
// device program travels over that program's socket; only programs of the same user reach it.
#pragma once

#include "ce/kernel/geometry.h"
#include "ce/kernel/win_types.h"
#include "ce/user/window.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // GetTickCount when the message was queued; when retrieved for WM_PAINT, WM_TIMER
    POINT pt;   // the pointer's last position, in screen coordinates
};
using LPMSG = MSG*;

// The payload of WM_COPYDATA; between processes the cbData bytes at lpData are copied across.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE's low word.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// Key-state flags of mouse messages' wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
inline constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// Waits for a message of the calling thread's queue that matches the filters (window: that window
// and its children, null: any; first..last: the message range, 0..0: any) and takes it out. Sent
// messages are handled meanwhile. WM_QUIT is taken whatever the filters say, once the posted
// messages are gone: then the answer is 0. -1 for a window filter that is no window of this
// process. Order: posted messages, WM_QUIT, WM_PAINT, WM_TIMER. A key or character message for a
// window whose child window has the keyboard focus is handed to that child (the record's hwnd
// becomes the focus window), as keyboard input goes to the control typed into.
BOOL GetMessageW(LPMSG message, HWND window, UINT first, UINT last);
// As GetMessageW, without waiting: FALSE when no message matches. Fills the whole record
// exactly as GetMessageW does, so the record's time stamp is the message's. With PM_NOREMOVE the
// message stays (WM_QUIT included).
BOOL PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove);
// Characters come from the input layer as WM_CHAR messages of their own, so no character message
// is made here: TRUE for the key messages, FALSE for others.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of a window of the calling thread; WM_TIMER with a TIMERPROC in
// lParam calls that instead (also for a message without window).
LRESULT DispatchMessageW(const MSG* message);

// From any thread. A null window posts to the calling thread's queue. A window of another process
// gets the message over that process's socket (parameters travel as numbers).
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// A window of the calling thread: a direct call of its procedure. Another thread of this process:
// waits until that thread has handled it. Another process: waits at most
// ce::cross_process_send_timeout_ms for that process's thread to handle it, then answers 0 with
// ERROR_TIMEOUT; a window that is gone answers 0 with ERROR_INVALID_WINDOW_HANDLE. Messages sent to
// the calling thread are handled while it waits.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);
// The time stamp of the message last taken by GetMessageW or PeekMessageW on this thread.
LONG GetMessageTime();

// A window's timer replaces an earlier one of the same window and id. Without a window the id is
// chosen here and returned. WM_TIMER comes when the queue holds nothing else, at most one per timer
// at a time.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// Pointer capture of the calling thread. The window that loses the capture receives
// WM_CAPTURECHANGED at once (lParam: the new capture window, or null), from SetCapture and
// ReleaseCapture alike.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

namespace ce {

inline constexpr DWORD cross_process_send_timeout_ms = 5000;

// PostMessageW that waits at most `timeout_ms` for another process to take the message
// (PostMessageW waits cross_process_send_timeout_ms), for callers that must not stall on a program
// that is stopped or starved: FALSE with ERROR_TIMEOUT then, and the message is not delivered
// later.
BOOL post_message_within(HWND window, UINT message, WPARAM wparam, LPARAM lparam, DWORD timeout_ms);

// A descriptor that polls readable while the calling thread's queue may hold a message for it:
// something arrived since the last GetMessageW or PeekMessageW, something is left after it, or a
// timer fell due. For waits on the queue together with other objects.
int message_queue_fd();

} // namespace ce
