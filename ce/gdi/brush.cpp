#include "ce/gdi/brush.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_font.h"
#include "ce/kernel/last_error.h"

#include <algorithm>
#include <array>
#include <new>

HBRUSH CreateSolidBrush(COLORREF color) {
    try {
        return static_cast<HBRUSH>(ce::insert_gdi_object(std::make_shared<ce::Brush>(color)));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int object) {
    // Made on first use and kept for good, so that no order of start-up can find them unmade.
    static const std::array<HGDIOBJ, 6> brushes = [] {
        const std::array<ce::Brush, 6> kinds = {
            ce::Brush(RGB(255, 255, 255)), ce::Brush(RGB(192, 192, 192)),
            ce::Brush(RGB(128, 128, 128)), ce::Brush(RGB(64, 64, 64)),
            ce::Brush(RGB(0, 0, 0)),       ce::Brush(0, true)};
        std::array<HGDIOBJ, 6> handles{};
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            handles[i] = ce::insert_gdi_object(std::make_shared<ce::Brush>(kinds[i]));
            ce::mark_stock_object(handles[i]);
        }
        return handles;
    }();
    if (object == SYSTEM_FONT) {
        if (HFONT font = ce::system_font_handle()) {
            return font;
        }
    }
    if (object < 0 || object >= static_cast<int>(brushes.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return brushes[static_cast<std::size_t>(object)];
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    auto fill = ce::lookup_gdi_object_as<ce::Brush>(brush);
    if (!context || !fill || rect == nullptr) {
        SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto& bitmap = context->bitmap();
    if (!bitmap || fill->hollow()) {
        return TRUE;
    }
    const LONG left = std::max<LONG>(rect->left, 0);
    const LONG top = std::max<LONG>(rect->top, 0);
    const LONG right = std::min<LONG>(rect->right, bitmap->width());
    const LONG bottom = std::min<LONG>(rect->bottom, bitmap->height());
    const std::uint16_t pixel = ce::to_rgb565(fill->color());
    for (LONG y = top; y < bottom; ++y) {
        std::uint16_t* row = bitmap->row16(y);
        std::fill(row + left, row + std::max(right, left), pixel);
    }
    return TRUE;
}
