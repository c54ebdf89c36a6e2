// Drawing an icon (a reference-counted image with alpha, icon.h) into a device context.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/user/window.h"

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Draws the icon at (x, y), scaled to width x height: a 0 takes the system icon size with
// DI_DEFAULTSIZE, else the icon's own. Each pixel is blended over the context's pixels by its
// alpha; clipped to the pixels. Step and brush are not supported (step 0, no brush). FALSE with
// ERROR_INVALID_HANDLE when a handle is not what it should be.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                UINT flags);
