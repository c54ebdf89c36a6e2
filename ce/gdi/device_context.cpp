#include "ce/gdi/device_context.h"

#include "ce/gdi/gdi_font.h"
#include "ce/kernel/last_error.h"

namespace ce {

DeviceContext::DeviceContext(HBITMAP default_bitmap, std::shared_ptr<Bitmap> bitmap)
    : kind_(Kind::memory)
    , default_bitmap_(default_bitmap)
    , bitmap_handle_(default_bitmap)
    , bitmap_(std::move(bitmap)) {}

DeviceContext::DeviceContext(Kind kind, HWND window, std::shared_ptr<Bitmap> frame)
    : kind_(kind)
    , window_(window)
    , bitmap_(std::move(frame)) {}

DeviceContext::~DeviceContext() {
    if (default_bitmap_ != nullptr) {
        remove_gdi_object(default_bitmap_);
    }
}

void DeviceContext::select_bitmap(HBITMAP handle, std::shared_ptr<Bitmap> bitmap) {
    bitmap_handle_ = handle;
    bitmap_ = std::move(bitmap);
}

HGDIOBJ DeviceContext::select_brush(HGDIOBJ handle, std::shared_ptr<GdiObject> brush) {
    HGDIOBJ previous = brush_handle_;
    brush_handle_ = handle;
    brush_ = std::move(brush);
    return previous;
}

HGDIOBJ DeviceContext::select_font(HGDIOBJ handle, std::shared_ptr<GdiObject> font) {
    // Until a font is selected the stock system font stands, made only now that it is asked for.
    HGDIOBJ previous = font_handle_ != nullptr ? font_handle_ : system_font_handle();
    font_handle_ = handle;
    font_ = std::move(font);
    return previous;
}

} // namespace ce

HDC CreateCompatibleDC(HDC) {
    auto default_bitmap = ce::Bitmap::create(1, 1, 16, true);
    if (!default_bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto handle = static_cast<HBITMAP>(ce::insert_gdi_object(default_bitmap));
    return static_cast<HDC>(ce::insert_gdi_object(
        std::make_shared<ce::DeviceContext>(handle, std::move(default_bitmap))));
}

BOOL DeleteDC(HDC dc) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    if (!context || context->kind() != ce::DeviceContext::Kind::memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    context.reset();
    return ce::remove_gdi_object(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    auto selected = ce::lookup_gdi_object(object);
    if (!context || !selected) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (selected->object_type()) {
    case OBJ_BITMAP:
        // A window's or the screen's pixels are their own.
        if (context->kind() == ce::DeviceContext::Kind::memory) {
            HGDIOBJ previous = context->bitmap_handle();
            context->select_bitmap(static_cast<HBITMAP>(object),
                                   std::static_pointer_cast<ce::Bitmap>(selected));
            return previous;
        }
        break;
    case OBJ_BRUSH:
        return context->select_brush(object, std::move(selected));
    case OBJ_FONT:
        return context->select_font(object, std::move(selected));
    default:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

namespace {

std::shared_ptr<ce::DeviceContext> context_of(HDC dc) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return context;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
    auto context = context_of(dc);
    if (!context) {
        return CLR_INVALID;
    }
    const COLORREF previous = context->text_color();
    context->set_text_color(color);
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    auto context = context_of(dc);
    return context ? context->text_color() : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    auto context = context_of(dc);
    if (!context) {
        return CLR_INVALID;
    }
    const COLORREF previous = context->background_color();
    context->set_background_color(color);
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    auto context = context_of(dc);
    return context ? context->background_color() : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    auto context = context_of(dc);
    if (!context) {
        return 0;
    }
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->background_mode();
    context->set_background_mode(mode);
    return previous;
}

int GetBkMode(HDC dc) {
    auto context = context_of(dc);
    return context ? context->background_mode() : 0;
}
