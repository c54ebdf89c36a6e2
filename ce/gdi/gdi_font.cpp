/*
 * Turns a logical font record into a shared Font: face name, weight and slant pick a file, the
 * file is opened at the wanted height, and the result goes into the GDI table behind a handle. The
 * default font and its stock handle are each built once and kept for the life of the process.
 */
#include "ce/gdi/gdi_font.h"

#include "ce/kernel/last_error.h"

#include <algorithm>
#include <string>

namespace ce {
namespace {

std::u16string face_name(const LOGFONTW& logical) {
    const WCHAR* first = logical.lfFaceName;
    // Searching at most 31 units makes a name without a NUL end there instead of running past the
    // array.
    const WCHAR* last = std::find(first, first + (LF_FACESIZE - 1), u'\0');
    return std::u16string(first, last);
}

} // namespace

Font::Font(const LOGFONTW& logical, std::shared_ptr<FontFace> face)
    : logical_(logical)
    , face_(std::move(face)) {}

std::shared_ptr<Font> create_font(const LOGFONTW& logical) {
    FontStyle style;
    style.bold = logical.lfWeight >= FW_SEMIBOLD;
    style.italic = logical.lfItalic != 0;
    style.underline = logical.lfUnderline != 0;
    style.strike_out = logical.lfStrikeOut != 0;
    const FontFile file = find_font_file(face_name(logical), style.bold, style.italic);
    auto face = FontFace::open(file, logical.lfHeight, style);
    // A pinned file that cannot be opened ends in null, so no other outlines take its place
    // unnoticed.
    if (!face && !file.pinned) {
        face = FontFace::open(fallback_font_file(), logical.lfHeight, style);
    }
    if (!face) {
        return nullptr;
    }
    return std::make_shared<Font>(logical, std::move(face));
}

std::shared_ptr<Font> default_font() {
    // A null result is kept as well: later calls do not try again.
    static const std::shared_ptr<Font> font = [] {
        LOGFONTW logical{};
        logical.lfWeight = FW_NORMAL;
        logical.lfCharSet = DEFAULT_CHARSET;
        std::u16string_view face = u"Tahoma";
        std::copy(face.begin(), face.end(), logical.lfFaceName);
        return create_font(logical);
    }();
    return font;
}

HFONT system_font_handle() {
    static const HFONT handle = [] {
        auto font = default_font();
        if (!font) {
            return static_cast<HFONT>(nullptr);
        }
        auto made = static_cast<HFONT>(insert_gdi_object(std::move(font)));
        // Marking takes only an open handle, so it follows the insert; from then on DeleteObject
        // leaves the font alone.
        mark_stock_object(made);
        return made;
    }();
    return handle;
}

} // namespace ce

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto made = ce::create_font(*font);
    if (!made) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HFONT>(ce::insert_gdi_object(std::move(made)));
}
