// Copying pixels between device contexts.
#pragma once

#include "ce/gdi/bitmap.h"

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Copies width x height pixels from (source x, source y) of the source context to (x, y) of the
// destination, clipped to both contexts' pixels. Only SRCCOPY is supported (else FALSE with
// ERROR_INVALID_PARAMETER); FALSE (ERROR_INVALID_HANDLE) when a handle is not a device context.
// Copying from the screen's context reads what the device's display shows now (black where it
// shows nothing); copying into it does nothing.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD rop);
