// Fonts: a logical font (LOGFONTW) becomes a GDI font object whose outlines come from a font file
// found through fontconfig (font_lookup.h), made at the requested pixel size with its glyphs
// cached for the font's life. Device contexts start with the stock system font selected.
#pragma once

#include "ce/gdi/font_face.h"
#include "ce/gdi/gdi_object.h"
#include "ce/kernel/win_types.h"

#include <memory>

struct HFONT__;
using HFONT = HFONT__*;

inline constexpr int LF_FACESIZE = 32;

// Weights; FW_SEMIBOLD and above draw bold.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_SWISS = 0x20;

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

// lfHeight negative asks for that character (em) height in pixels, positive for that cell height,
// 0 for the default; sizes beyond ce::max_font_pixels are cut to it. The face name is read up to
// its NUL and at most LF_FACESIZE - 1 units. Weight, italic, underline and strike-out are
// honoured; every text is drawn anti-aliased, upright, at the face's own widths (lfWidth,
// escapement, orientation, character set, precisions, quality and pitch choose nothing here).
// Null with ERROR_INVALID_PARAMETER for a null record, ERROR_FILE_NOT_FOUND when no font file
// can be opened.
HFONT CreateFontIndirectW(const LOGFONTW* font);

namespace ce {

class Font final : public GdiObject {
public:
    Font(const LOGFONTW& logical, std::shared_ptr<FontFace> face);

    DWORD object_type() const override { return OBJ_FONT; }
    const LOGFONTW& logical() const { return logical_; }
    FontFace& face() const { return *face_; }

private:
    LOGFONTW logical_;
    std::shared_ptr<FontFace> face_;
};

// The font made from the record, or null when no font file can be opened.
std::shared_ptr<Font> create_font(const LOGFONTW& logical);

// The system font: "Tahoma" at the default height, made on first use. Every new device context
// has it selected. Null only when no font file at all can be opened.
std::shared_ptr<Font> default_font();
// The stock handle of the system font (GetStockObject(SYSTEM_FONT)); null when there is none.
HFONT system_font_handle();

} // namespace ce
