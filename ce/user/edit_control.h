// The device's native edit control: windows of the system class "Edit", which every program can
// create without registering it. The control keeps its own text, draws it with the font given by
// WM_SETFONT (the system font until then) in the colours its parent answers to WM_CTLCOLOREDIT,
// and shows a caret while it has the keyboard focus. A one-line control scrolls sideways to keep
// the caret in view; an ES_MULTILINE control wraps its lines at its width and scrolls down.
//
// Typed characters reach it as WM_CHAR (the queue hands keyboard messages to the focus window):
// printable characters replace the selection, Backspace deletes before the caret, Enter breaks
// the line of a multi-line control ("\r\n"). Left, Right, Home, End and Delete move and delete
// through WM_KEYDOWN; Up and Down move a multi-line control's caret between its lines. Each change
// of the text, typed or set by WM_SETTEXT, is reported to the parent as WM_COMMAND with EN_CHANGE
// in the high word of wParam and the control in lParam.
#pragma once

#include "ce/user/window.h"

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;

// EM_GETSEL: wParam and lParam may point to DWORDs receiving the start and end; the answer holds
// the start in its low word and the end in its high word. EM_SETSEL: start in wParam, end (the
// caret) in lParam; -1 as start removes the selection, -1 as end selects to the end of the text.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;

// The notification of WM_COMMAND.
inline constexpr WORD EN_CHANGE = 0x0300;

namespace ce {

// The class name of the native edit control.
inline constexpr const char16_t* edit_class_name = u"Edit";

// Registers the "Edit" class for this process when it is not registered yet; CreateWindowExW calls
// it for that class name.
void register_edit_class();

} // namespace ce
