/*
 * Measures text with a shared font and hands drawing on to its FontRep. Measuring borrows the
 * screen's device context and gives it back with its former font. The two process-wide fonts are
 * function-local statics, built on first call.
 */
#include "skin_ui/text/font_ref.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_text.h"
#include "ce/gdi/window_dc.h"

#include <algorithm>
#include <climits>

FontRef::FontRef()
    : SharedRef<FontRep>(empty_font()) {}

FontRef::FontRef(std::unique_ptr<FontRep> font)
    : SharedRef<FontRep>(std::move(font)) {}

Point FontRef::text_extent(std::u16string_view text, std::int32_t max_extent,
                           std::vector<std::int32_t>* extents) const {
    const FontRep* font = get();
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = nullptr;
    if (font != nullptr && font->font() != nullptr) {
        previous = SelectObject(dc, font->font());
    }
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    int* widths = nullptr;
    // With an empty text, extents keeps its old contents.
    if (extents != nullptr && length > 0) {
        extents->resize(static_cast<std::size_t>(length));
        widths = extents->data();
    }
    int fit = 0;
    SIZE size{};
    // Given a null fit pointer, the platform ignores the max extent, so -1 measures without a
    // limit.
    GetTextExtentExPointW(dc, text.data(), length, max_extent, max_extent != -1 ? &fit : nullptr,
                          widths, &size);
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    ReleaseDC(nullptr, dc);
    // The height comes from the font's stored metrics, not size.cy, so an empty text still has a
    // full line height.
    return {size.cx, font != nullptr ? font->height() : 0};
}

void FontRef::draw_text(const SurfaceView& view, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue, std::u16string_view text, Point position, Point size,
                        int horizontal, int vertical, bool ellipsis) const {
    if (text.empty() || get() == nullptr) {
        return;
    }
    get()->draw_text(view, red, green, blue, text, position, size, horizontal, vertical, ellipsis);
}

FontRef make_font(const FontDescription& description) {
    return FontRef(std::make_unique<FontRep>(description));
}

const FontRef& empty_font() {
    // Must not use the default FontRef constructor: that calls empty_font() again while this
    // static is still being initialised.
    static const FontRef font(std::make_unique<FontRep>(FontDescription(u"Empty", 0, 1)));
    return font;
}

const FontRef& default_node_font() {
    static const FontRef font(empty_font());
    return font;
}
