/*
 * Makes a platform font from a description, stores its metrics and draws single-line text with it.
 * Drawing goes through an intermediate surface: the target's pixels are copied in, the glyphs are
 * drawn over them, and the result is copied back, so smoothed glyph edges blend with the real
 * background. The box is first cut to the target and, where possible, to the glyphs' ink, which
 * keeps both copies small.
 */
#include "skin_ui/text/font_rep.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/color.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_text.h"
#include "ce/gdi/window_dc.h"
#include "platform/log.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/mark_changed_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/surface_view.h"
#include "skin_ui/text/text_surface.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

// Pixel heights for scaled sizes 0 to 19, tuned for small text.
constexpr std::array<std::int32_t, 20> small_heights = {0,  1,  3,  4,  6,  7,  8,  10, 11, 12,
                                                        14, 15, 16, 18, 19, 20, 21, 23, 24, 25};
// Caps the request at 768 * 96 / 72 = 1024 pixels.
constexpr std::int64_t largest_scaled_size = 768;

constexpr UINT horizontal_formats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
constexpr UINT vertical_formats[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};

// An alignment outside 0 to 2 counts as 0: left or top.
UINT format_of(const UINT (&formats)[3], int alignment) {
    return alignment >= 0 && alignment <= 2 ? formats[alignment] : formats[0];
}

} // namespace

// The product is taken in 64 bits, so it cannot overflow before the clamp. Size 12 at scale 1
// looks up 16 and returns -16; at scale 2 it gives 24 * 96 / 72 = 32, hence -32. The minus sign
// asks GDI for a character height instead of a cell height, which would include the internal
// leading. A negative product becomes 0.
std::int32_t font_request_height(std::int32_t size, std::int32_t scale) {
    const auto scaled = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(size) * scale, 0, largest_scaled_size));
    const std::int32_t pixels = scaled < static_cast<std::int32_t>(small_heights.size())
                                    ? small_heights[static_cast<std::size_t>(scaled)]
                                    : scaled * 96 / 72;
    return -pixels;
}

FontRep::FontRep(const FontDescription& description)
    : description_(description) {
    // Size 0 means no platform font: font_ stays null and draw_text uses whatever font the context
    // holds.
    if (description_.size == 0) {
        return;
    }
    Stopwatch stopwatch;
    LOGFONTW logical{};
    logical.lfHeight = font_request_height(description_.size, description_.scale);
    logical.lfWeight = description_.bold != 0 ? FW_BOLD : FW_NORMAL;
    logical.lfItalic = description_.italic;
    logical.lfUnderline = description_.underline;
    logical.lfStrikeOut = 0;
    logical.lfCharSet = DEFAULT_CHARSET;
    logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logical.lfQuality = CLEARTYPE_QUALITY;
    logical.lfPitchAndFamily = DEFAULT_PITCH;
    // Longer faces are cut to LF_FACESIZE - 1 units; the zeroed structure supplies the terminating
    // NUL.
    const std::size_t face_length =
        std::min<std::size_t>(description_.face.size(), LF_FACESIZE - 1);
    std::copy_n(description_.face.begin(), face_length, logical.lfFaceName);
    font_ = CreateFontIndirectW(&logical);
    if (font_ == nullptr) {
        get_log() << "ERROR: FontRep::FontRep() Failed to create font\n";
    }
    get_log() << "Creating font: {" << description_.face << "} elapsed=" << stopwatch.elapsed()
              << "\n";
    // A font that could not be made keeps zero metrics.
    if (font_ == nullptr) {
        return;
    }
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        descent_ = metrics.tmDescent;
        height_ = metrics.tmHeight;
        internal_leading_ = metrics.tmInternalLeading;
    } else {
        get_log() << "GetTextMetrics failed: {" << description_.face << "}\n";
    }
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    ReleaseDC(nullptr, dc);
}

// GDI does not delete a font that is still selected into a context, so code that selects font_ has
// to put the previous font back first.
FontRep::~FontRep() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

void FontRep::draw_text(const SurfaceView& view, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue, std::u16string_view text, Point position, Point size,
                        int horizontal, int vertical, bool ellipsis) const {
    ce::Surface* target = view.surface();
    if (target == nullptr || size.x <= 0 || size.y <= 0) {
        return;
    }
    // The box cut to the target's pixels, in 64 bits: a box anywhere in the int range may be
    // given. offset is where the cut box starts in the text surface.
    long long left = position.x;
    long long top = position.y;
    long long width = size.x;
    long long height = size.y;
    long long offset_x = 0;
    long long offset_y = 0;
    // A box at x = -5 with width 20 becomes left 0, width 15, offset_x 5: the first five columns
    // of the text surface are skipped.
    if (left < 0) {
        offset_x = -left;
        width += left;
        left = 0;
    }
    if (top < 0) {
        offset_y = -top;
        height += top;
        top = 0;
    }
    width = std::min<long long>(width, target->width() - left);
    height = std::min<long long>(height, target->height() - top);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Requested for the uncut box, because alignment and ellipsis depend on the full size even
    // when only a part is visible.
    ce::DcSurface* surface = text_surface(size);
    if (surface == nullptr) {
        return;
    }
    HDC dc = surface->dc();
    // Only the part of the box that the glyphs reach goes in and out: the text changes no pixel
    // outside it, and unchanged pixels would come back as they were.
    if (!ellipsis && description_.underline == 0) {
        // Skipped for underlined text and for an ellipsis, where more than the text's own glyphs
        // may be drawn. Without a result the whole cut box is copied.
        if (const std::optional<InkRect> ink =
                glyph_boxes_.ink_in_box(dc, font_, text, size, horizontal, vertical)) {
            const long long ink_left = std::max<long long>(ink->left, offset_x);
            const long long ink_top = std::max<long long>(ink->top, offset_y);
            const long long ink_right = std::min<long long>(ink->right, offset_x + width);
            const long long ink_bottom = std::min<long long>(ink->bottom, offset_y + height);
            if (ink_left >= ink_right || ink_top >= ink_bottom) {
                return;
            }
            // Target and surface positions move by the same amount. With left 0, offset_x 5 and
            // ink from 8 to 14, left becomes 3, offset_x 8 and width 6.
            left += ink_left - offset_x;
            top += ink_top - offset_y;
            offset_x = ink_left;
            offset_y = ink_top;
            width = ink_right - ink_left;
            height = ink_bottom - ink_top;
        }
    }
    // Every value now lies inside the target or the text box.
    const Point at{static_cast<int>(left), static_cast<int>(top)};
    const Point offset{static_cast<int>(offset_x), static_cast<int>(offset_y)};
    const Point box{static_cast<int>(width), static_cast<int>(height)};

    // Must come before the text is drawn: it supplies the background under the glyphs, and the
    // copy back returns these pixels too.
    blit(surface, offset.x, offset.y, box.x, box.y, target, at.x, at.y,
         ClipRect{0, 0, size.x, size.y}, CopyRowOp());

    const COLORREF previous_color = SetTextColor(dc, RGB(red, green, blue));
    // Without a platform font the context's current one (the system font) draws.
    HGDIOBJ previous_font = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    // Opaque mode would fill the background behind the characters and cover the copied pixels.
    const int previous_mode = SetBkMode(dc, TRANSPARENT);
    RECT rect{0, 0, size.x, size.y};
    // Vertical centring and bottom alignment work only together with DT_SINGLELINE; DT_NOPREFIX
    // draws an ampersand as itself instead of underlining the next character.
    UINT format = DT_SINGLELINE | DT_NOPREFIX | format_of(horizontal_formats, horizontal) |
                  format_of(vertical_formats, vertical);
    if (ellipsis) {
        format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
    }
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    DrawTextW(dc, text.data(), length, &rect, format);
    SetBkMode(dc, previous_mode);
    if (previous_font != nullptr) {
        SelectObject(dc, previous_font);
    }
    SetTextColor(dc, previous_color);

    // The view's clip applies only here, on the way back; the copy in was limited by the text box
    // alone.
    blit(target, at.x, at.y, box.x, box.y, surface, offset.x, offset.y, view.clip(),
         MarkChangedRowOp());
}
