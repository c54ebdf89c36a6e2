// The icon and cursor a window class asks for.
#pragma once

#include "ce/user/window.h"

// IDC_ARROW, the only cursor the device knows.
inline LPCWSTR const IDC_ARROW = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32512));

// The icon resource of the module at the system icon size (icon.h's LoadImageW); null when the
// module has none. The icon stays for the life of the process, as a class icon does.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// A pen device shows no cursor: the handle for IDC_ARROW (instance null) only names the arrow and
// is the same for every call; null (ERROR_RESOURCE_NAME_NOT_FOUND) for any other cursor.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
