/*
 * Measures and draws single lines of text for a device context. Each call resolves the handle
 * first, then checks its arguments, then takes the selected font or the default one; the first
 * failure sets the last error and ends the call. Extents, the ellipsis cut and the placing of a
 * line all rest on the face's measure, so they agree with each other. DrawTextW works out its
 * answer before it looks at the bitmap, then clips, fills the cell in OPAQUE mode and draws the
 * glyphs.
 */
#include "ce/gdi/gdi_text.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_font.h"
#include "ce/kernel/last_error.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// DT_LEFT and DT_TOP are 0, so they have no bit to list here and are the placing when no other
// flag is set.
constexpr UINT supported_formats = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE |
                                   DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
constexpr std::u16string_view ellipsis = u"...";

std::shared_ptr<ce::DeviceContext> context_of(HDC dc) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return context;
}

// The selected font, else the device's default one.
std::shared_ptr<ce::Font> font_of(const ce::DeviceContext& context) {
    if (auto selected = ce::gdi_object_as<ce::Font>(context.font())) {
        return selected;
    }
    return ce::default_font();
}

// The text as it fits the width: whole, or cut with "..." behind it.
std::u16string fit_with_ellipsis(ce::FontFace& face, std::u16string_view text, int width) {
    std::vector<int> extents(text.size());
    if (face.measure(text, extents.data()) <= width) {
        return std::u16string(text);
    }
    // With width 50, dots 9 wide and extents 10, 20, 30, 40, 52, the whole text is too wide, room
    // is 41 and four units stay. A width smaller than the dots makes room negative: no unit is
    // kept and the dots come back alone, wider than asked, for the caller to clip.
    const int room = width - face.measure(ellipsis, nullptr);
    // Both units of a surrogate pair carry the pair's extent, so the cut never falls inside one.
    std::size_t kept = 0;
    while (kept < text.size() && extents[kept] <= room) {
        ++kept;
    }
    std::u16string shown(text.substr(0, kept));
    shown += ellipsis;
    return shown;
}

void fill_cell(const ce::TextTarget& target, long long left, long long top, long long right,
               long long bottom, std::uint16_t colour) {
    const int x0 = static_cast<int>(std::max<long long>(left, target.clip_left));
    const int x1 = static_cast<int>(std::min<long long>(right, target.clip_right));
    const int y0 = static_cast<int>(std::max<long long>(top, target.clip_top));
    const int y1 = static_cast<int>(std::min<long long>(bottom, target.clip_bottom));
    // A cell wholly left or right of the clip gives x0 > x1, a reversed range that std::fill must
    // not be given.
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(target.first_row + target.stride * y);
        std::fill(row + x0, row + x1, colour);
    }
}

} // namespace

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    auto context = context_of(dc);
    if (!context) {
        return FALSE;
    }
    if (metrics == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto font = font_of(*context);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const ce::FontMetrics& m = font->face().metrics();
    const LOGFONTW& logical = font->logical();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internal_leading;
    metrics->tmExternalLeading = m.external_leading;
    metrics->tmAveCharWidth = m.average_width;
    metrics->tmMaxCharWidth = m.max_width;
    // The weight asked for, not the file's: 650 reports 650, while FW_DONTCARE reports 400.
    metrics->tmWeight = logical.lfWeight == FW_DONTCARE ? FW_NORMAL : logical.lfWeight;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = u' ';
    metrics->tmLastChar = 0xFFFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = u' ';
    metrics->tmItalic = logical.lfItalic != 0 ? 1 : 0;
    metrics->tmUnderlined = logical.lfUnderline != 0 ? 1 : 0;
    metrics->tmStruckOut = logical.lfStrikeOut != 0 ? 1 : 0;
    // The pitch bit means the opposite of its name: a variable-pitch font gives 0x27, a fixed one
    // 0x26.
    metrics->tmPitchAndFamily = static_cast<BYTE>(
        TMPF_VECTOR | TMPF_TRUETYPE | (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH) | FF_SWISS);
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int max_extent, int* fit, int* extents,
                           SIZE* size) {
    auto context = context_of(dc);
    if (!context) {
        return FALSE;
    }
    if (count < 0 || (text == nullptr && count > 0) || size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto font = font_of(*context);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::u16string_view units(text, static_cast<std::size_t>(count));
    std::vector<int> own;
    int* widths = extents;
    // Counting the fitting units needs the running widths, so a private array serves when the
    // caller wants fit but no extents. With neither, measure gets null and only the total is used.
    if (widths == nullptr && fit != nullptr) {
        own.resize(units.size());
        widths = own.data();
    }
    size->cx = font->face().measure(units, widths);
    size->cy = font->face().metrics().height;
    if (fit != nullptr) {
        // Extents 10, 20, 30 with max_extent 25 give 2; a unit that ends exactly on the limit
        // still fits. The equal extents of a surrogate pair let both its units in or neither.
        int fitting = 0;
        while (fitting < count && widths[fitting] <= max_extent) {
            ++fitting;
        }
        *fit = fitting;
    }
    return TRUE;
}

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix) {
    auto context = context_of(dc);
    if (!context) {
        return GDI_ERROR;
    }
    if (metrics == nullptr || matrix == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    const bool identity = matrix->eM11.value == 1 && matrix->eM11.fract == 0 &&
                          matrix->eM12.value == 0 && matrix->eM12.fract == 0 &&
                          matrix->eM21.value == 0 && matrix->eM21.fract == 0 &&
                          matrix->eM22.value == 1 && matrix->eM22.fract == 0;
    if (format != GGO_METRICS || size != 0 || buffer != nullptr || !identity) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return GDI_ERROR;
    }
    auto font = font_of(*context);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return GDI_ERROR;
    }
    const ce::FontFace::GlyphBox box = font->face().glyph_box(character);
    // A glyph without ink, such as a space, reports a zero box and origin but keeps its advance,
    // so the pen still moves.
    const bool empty = box.width <= 0 || box.rows <= 0;
    metrics->gmBlackBoxX = empty ? 0 : static_cast<UINT>(box.width);
    metrics->gmBlackBoxY = empty ? 0 : static_cast<UINT>(box.rows);
    metrics->gmptGlyphOrigin = {empty ? 0 : box.left, empty ? 0 : box.top};
    // gmCellIncX has 16 bits; the clamp holds a larger advance at 32767 instead of letting it
    // wrap.
    metrics->gmCellIncX = static_cast<short>(std::clamp(box.advance, SHRT_MIN, SHRT_MAX));
    metrics->gmCellIncY = 0;
    return 0;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    auto context = context_of(dc);
    if (!context) {
        return 0;
    }
    if (text == nullptr || rect == nullptr || count < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((format & ~supported_formats) != 0 || (format & DT_SINGLELINE) == 0 ||
        (format & DT_NOPREFIX) == 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    auto font = font_of(*context);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    ce::FontFace& face = font->face();
    const std::u16string_view whole =
        count == -1 ? std::u16string_view(text) : std::u16string_view(text, count);
    // Widened before subtracting, since edges such as -2000000000 and 2000000000 lie further apart
    // than 32 bits can hold.
    const long long box_width = static_cast<long long>(rect->right) - rect->left;
    const long long box_height = static_cast<long long>(rect->bottom) - rect->top;
    // Cut only with an ellipsis; otherwise the caller's text is drawn as it stands.
    std::u16string cut;
    std::u16string_view shown = whole;
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
        cut = fit_with_ellipsis(
            face, whole, static_cast<int>(std::clamp<long long>(box_width, INT_MIN, INT_MAX)));
        // shown now points into cut, which must stay unchanged until the glyphs are drawn.
        shown = cut;
    }
    // Measured after the cut, so that the placing below uses what is really drawn, dots included.
    const int width = face.measure(shown, nullptr);
    const int height = face.metrics().height;

    long long x = rect->left;
    // DT_RIGHT wins when DT_CENTER is set too. A line of 41 pixels centred in 100 starts 59 / 2 =
    // 29 pixels in; one of 51 in a box of 40 starts 5 pixels left of it (-11 / 2 = -5) and loses
    // both ends to the clip.
    if ((format & DT_RIGHT) != 0) {
        x = rect->right - static_cast<long long>(width);
    } else if ((format & DT_CENTER) != 0) {
        x = rect->left + (box_width - width) / 2;
    }
    long long y = rect->top;
    if ((format & DT_BOTTOM) != 0) {
        y = rect->bottom - static_cast<long long>(height);
    } else if ((format & DT_VCENTER) != 0) {
        y = rect->top + (box_height - height) / 2;
    }
    const int result =
        (format & (DT_VCENTER | DT_BOTTOM)) != 0
            ? static_cast<int>(std::clamp<long long>(y + height - rect->top, INT_MIN, INT_MAX))
            : height;

    const std::shared_ptr<ce::Bitmap>& bitmap = context->bitmap();
    if (!bitmap || bitmap->bits_per_pixel() != 16 || bitmap->bits() == nullptr) {
        return result;
    }
    ce::TextTarget target;
    // Rows are reached as first_row + stride * y, with y counted from the top. A bottom-up bitmap
    // stores its top row last: with 4 rows of 8 bytes, first_row is bits + 24 and the stride is
    // -8, so y = 3 lands on bits.
    target.stride = bitmap->top_down() ? bitmap->stride() : -bitmap->stride();
    target.first_row =
        bitmap->top_down()
            ? bitmap->bits()
            : bitmap->bits() + static_cast<std::ptrdiff_t>(bitmap->height() - 1) * bitmap->stride();
    target.clip_left = std::max<LONG>(rect->left, 0);
    target.clip_top = std::max<LONG>(rect->top, 0);
    target.clip_right = std::min<LONG>(rect->right, bitmap->width());
    target.clip_bottom = std::min<LONG>(rect->bottom, bitmap->height());
    if (target.clip_left >= target.clip_right || target.clip_top >= target.clip_bottom) {
        return result;
    }
    // Positions far outside the pixels are held where they cannot overflow and still draw nothing.
    const int left = static_cast<int>(std::clamp<long long>(x, -(1LL << 30), 1LL << 30));
    const int top = static_cast<int>(std::clamp<long long>(y, -(1LL << 30), 1LL << 30));
    // The fill comes before the glyphs, which it would otherwise paint over.
    if (context->background_mode() == OPAQUE) {
        fill_cell(target, left, top, static_cast<long long>(left) + width,
                  static_cast<long long>(top) + height, ce::to_rgb565(context->background_color()));
    }
    const COLORREF colour = context->text_color();
    face.draw(shown, left, top, target, GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return result;
}
