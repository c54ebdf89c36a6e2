// Device contexts: the target that GDI calls draw into, and the drawing state kept with it (the
// objects selected into it, the text and background colours, the background mode).
//
// Three kinds exist. A memory device context draws into the bitmap selected into it; it starts
// with a 1 x 1 bitmap of its own selected, which it frees with itself. A window device context
// (GetDC of a window, BeginPaint) draws into the window's frame, which the display shows when the
// context is released (window_dc.h). The screen's device context (GetDC of no window) measures
// and reads: BitBlt from it copies what the device's display shows; drawing into it does nothing.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/gdi/color.h"
#include "ce/gdi/gdi_object.h"
#include "ce/user/window.h"

#include <memory>

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// A memory device context; the given context is only a hint for the format and may be null.
HDC CreateCompatibleDC(HDC dc);
// Memory device contexts only; window and screen contexts go back with ReleaseDC or EndPaint.
BOOL DeleteDC(HDC dc);
// Selects a bitmap (memory device contexts only), a brush or a font into the context; returns the
// object of that type selected before, or null (ERROR_INVALID_HANDLE) when either handle is not
// what it should be.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Text state, used by text drawing. Each returns the value before; CLR_INVALID or 0 (with
// ERROR_INVALID_HANDLE) when the handle is not a device context, 0 for a mode other than
// TRANSPARENT and OPAQUE (ERROR_INVALID_PARAMETER). New contexts have black text on white, OPAQUE.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

namespace ce {

class DeviceContext final : public GdiObject {
public:
    enum class Kind { memory, window, screen };

    // A memory device context with its own default bitmap (whose handle it frees with itself).
    DeviceContext(HBITMAP default_bitmap, std::shared_ptr<Bitmap> bitmap);
    // A window or screen device context; `frame` is the window's frame (null for the screen).
    DeviceContext(Kind kind, HWND window, std::shared_ptr<Bitmap> frame);
    ~DeviceContext() override;

    DWORD object_type() const override { return kind_ == Kind::memory ? OBJ_MEMDC : OBJ_DC; }

    Kind kind() const { return kind_; }
    // The window of a window device context; null otherwise.
    HWND window() const { return window_; }

    // The pixels drawn into: the selected bitmap of a memory context, the frame of a window
    // context, null for the screen's context (drawing into it does nothing).
    const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
    HBITMAP bitmap_handle() const { return bitmap_handle_; }
    void select_bitmap(HBITMAP handle, std::shared_ptr<Bitmap> bitmap);

    // The brush and the font selected now, with their handles. No brush is selected at first, and
    // no font: until one is, the stock system font stands in, so that a context made only to be
    // measured or read from does not make the system font.
    const std::shared_ptr<GdiObject>& brush() const { return brush_; }
    HGDIOBJ brush_handle() const { return brush_handle_; }
    const std::shared_ptr<GdiObject>& font() const { return font_; }
    HGDIOBJ font_handle() const { return font_handle_; }
    // Returns the handle selected before.
    HGDIOBJ select_brush(HGDIOBJ handle, std::shared_ptr<GdiObject> brush);
    HGDIOBJ select_font(HGDIOBJ handle, std::shared_ptr<GdiObject> font);

    COLORREF text_color() const { return text_color_; }
    COLORREF background_color() const { return background_color_; }
    int background_mode() const { return background_mode_; }
    void set_text_color(COLORREF color) { text_color_ = color; }
    void set_background_color(COLORREF color) { background_color_ = color; }
    void set_background_mode(int mode) { background_mode_ = mode; }

private:
    Kind kind_;
    HWND window_ = nullptr;
    HBITMAP default_bitmap_ = nullptr;
    HBITMAP bitmap_handle_ = nullptr;
    std::shared_ptr<Bitmap> bitmap_;
    HGDIOBJ brush_handle_ = nullptr;
    std::shared_ptr<GdiObject> brush_;
    HGDIOBJ font_handle_ = nullptr;
    std::shared_ptr<GdiObject> font_;
    COLORREF text_color_ = 0x000000;
    COLORREF background_color_ = 0xFFFFFF;
    int background_mode_ = OPAQUE;
};

} // namespace ce
