// Solid brushes and filling rectangles with them.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/gdi/color.h"
#include "ce/gdi/gdi_object.h"
#include "ce/kernel/geometry.h"
#include "ce/user/window.h"

// Stock objects (GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int SYSTEM_FONT = 13;

// Null (ERROR_NOT_ENOUGH_MEMORY) when memory runs out.
HBRUSH CreateSolidBrush(COLORREF color);
// The stock brushes and the system font (gdi_font.h); null (ERROR_INVALID_PARAMETER) for another
// index. Stock objects are never deleted.
HGDIOBJ GetStockObject(int object);
// Fills the rectangle (right and bottom exclusive) of the context's pixels with the brush, clipped
// to the pixels; the null brush fills nothing. FALSE (ERROR_INVALID_HANDLE) when either handle is
// not what it should be.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

namespace ce {

class Brush final : public GdiObject {
public:
    // A brush that paints nothing when `hollow`.
    explicit Brush(COLORREF color, bool hollow = false)
        : color_(color)
        , hollow_(hollow) {}

    DWORD object_type() const override { return OBJ_BRUSH; }
    COLORREF color() const { return color_; }
    bool hollow() const { return hollow_; }

private:
    COLORREF color_;
    bool hollow_;
};

} // namespace ce
