// Measuring and drawing text with the font selected into a device context (the device's default
// face when none is). Glyphs are drawn anti-aliased into the context's 16-bit pixels in its text
// colour; in OPAQUE mode the text's cell is first filled with the background colour.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/kernel/geometry.h"
#include "ce/kernel/win_types.h"

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRICW = TEXTMETRICW*;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// A 16.16 fixed-point number and a 2 x 2 matrix of them, which transforms a glyph.
struct FIXED {
    WORD fract;
    short value;
};
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

// Where a glyph leaves ink: a black box of gmBlackBoxX x gmBlackBoxY pixels whose top-left corner
// lies gmptGlyphOrigin.x right of the pen and gmptGlyphOrigin.y above the baseline, and the pen's
// advance.
struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
};
using LPGLYPHMETRICS = GLYPHMETRICS*;

inline constexpr UINT GGO_METRICS = 0;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

// The metrics of the selected font. FALSE with ERROR_INVALID_HANDLE for a handle that is not a
// device context, ERROR_INVALID_PARAMETER for a null record.
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);

// size receives the width of the first count units of the text and the font's height. extents,
// when not null, receives count entries: entry i is the width of units 0 to i (a surrogate pair is
// decoded to one character, and both its units get the width that includes it). fit, when not
// null, receives how many units from the start lie within max_extent. FALSE with
// ERROR_INVALID_HANDLE for a handle that is not a device context, ERROR_INVALID_PARAMETER for a
// negative count, a null text with units or a null size.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int max_extent, int* fit, int* extents,
                           SIZE* size);

// The metrics of one character's glyph in the selected font, exactly as DrawTextW draws it (a
// UTF-16 surrogate unit is drawn, and measured, as U+FFFD). Only GGO_METRICS, with no buffer and
// the identity matrix, is offered, else GDI_ERROR with ERROR_NOT_SUPPORTED. A glyph that draws
// nothing has a black box of 0 x 0. Returns 0; GDI_ERROR with ERROR_INVALID_HANDLE for a handle
// that is not a device context, ERROR_INVALID_PARAMETER for null metrics or matrix.
DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix);

// Draws count units of the text (count -1: up to the NUL) on one line in the rectangle, clipped to
// it: DT_LEFT, DT_CENTER or DT_RIGHT with DT_TOP, DT_VCENTER or DT_BOTTOM place the line.
// DT_END_ELLIPSIS or DT_WORD_ELLIPSIS (on one line the two come to the same) cut a text too wide
// for the rectangle after the last unit that leaves room for "..." and draw "..." behind it; a
// surrogate pair is never cut apart. Only single-line drawing without prefix characters is
// offered: the format must hold DT_SINGLELINE and DT_NOPREFIX and nothing beyond the flags named
// here, else the call fails with ERROR_NOT_SUPPORTED. Returns the height of the line, or with
// DT_VCENTER or DT_BOTTOM the distance from the rectangle's top to the line's bottom; 0 on
// failure (ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER for a null text or rectangle or a count
// below -1). Drawing into the screen's context draws nothing but still answers.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
