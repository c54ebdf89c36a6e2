// One font file at one pixel size: its line metrics, the advance and the anti-aliased coverage of
// each glyph (made on first use and kept), and text measured and drawn into RGB565 pixels. A
// weight or slant the file lacks is made from the outlines (emboldened, sheared). The outlines of a
// file are opened once and shared by every size made from them while any is alive. Safe to share
// between threads: the faces of one file serialise their work on the file's outlines.
#pragma once

#include "ce/gdi/font_lookup.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace ce {

class FreeTypeLibrary;
class FontOutlines;

// The largest em height, in pixels, a face is made at: any larger request is cut to it, so that no
// request can make glyph images of unbounded size.
inline constexpr int max_font_pixels = 1024;
// The em height of a face asked for with height 0.
inline constexpr int default_font_pixels = 12;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
};

// Pixel metrics of a face at its size; height = ascent + descent.
struct FontMetrics {
    int em = 0;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int average_width = 0;
    int max_width = 0;
    bool fixed_pitch = false;
};

// Pixels that text is drawn into: row y begins at first_row + y x stride (a negative stride walks
// a bottom-up bitmap); clip is the part that may change, inside the pixels.
struct TextTarget {
    std::uint8_t* first_row = nullptr;
    std::ptrdiff_t stride = 0;
    int clip_left = 0;
    int clip_top = 0;
    int clip_right = 0;
    int clip_bottom = 0;
};

class FontFace {
    struct Key {};

public:
    // height as a font request gives it: negative, the em height (character height) in pixels;
    // positive, the cell height (ascent + descent); 0, the default. Its size is bounded by
    // max_font_pixels. Null when the file cannot be opened or holds no scalable outlines.
    static std::shared_ptr<FontFace> open(const FontFile& file, int height, FontStyle style);

    FontFace(Key, std::shared_ptr<FontOutlines> outlines, FontStyle style);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return metrics_; }
    const FontStyle& style() const { return style_; }
    // The file's outlines, shared with every other face made from that file.
    const FontOutlines& outlines() const { return *outlines_; }

    // The width of the text; extents, when not null, receives one entry per UTF-16 unit: the width
    // of the text up to and including that unit. A surrogate pair is one character: both its
    // units get the width that includes it. An unpaired surrogate is drawn as U+FFFD.
    int measure(std::u16string_view text, int* extents);

    // Where the code point's glyph leaves ink as `draw` draws it: the pixels from `left` to
    // `left + width` right of the pen and from `top` above the baseline down `rows` rows, and the
    // pen's advance. An empty box (width or rows 0) for a glyph that draws nothing. A surrogate
    // code point is drawn as U+FFFD, and so measured.
    struct GlyphBox {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        int advance = 0;
    };
    GlyphBox glyph_box(char32_t code_point);

    // Draws the text with the left edge of its first character at x and the top of its line at
    // top, blending each pixel towards the colour by the glyph's coverage; underline and strike-out
    // run under the whole text. Pixels outside the target's clip stay as they are.
    void draw(std::u16string_view text, int x, int top, const TextTarget& target, std::uint8_t red,
              std::uint8_t green, std::uint8_t blue);

private:
    struct Glyph {
        // Whether the advance is known.
        bool loaded = false;
        int advance = 0;
        bool rendered = false;
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        // rows x width bytes, row by row, with coverage_margin bytes of 0 before and after.
        std::vector<std::uint8_t> coverage;
    };
    // Room for drawing to read a whole vector of pixels past either end of a glyph row.
    static constexpr std::size_t coverage_margin = 16;

    // Makes this face's size of the outlines and its metrics. Callers hold the outlines' lock.
    bool set_size(int height);
    // The glyph of the code point with its advance; with rendered set when image is asked for and
    // could be made. Callers hold the outlines' lock with this face's size active.
    const Glyph& glyph(char32_t code_point, bool image);
    void draw_bar(int left, int right, int top, int thickness, const TextTarget& target,
                  std::uint16_t colour) const;

    std::shared_ptr<FontOutlines> outlines_;
    FT_FaceRec_* face_;
    FT_SizeRec_* size_ = nullptr;
    FontStyle style_;
    bool embolden_;
    bool oblique_;
    FontMetrics metrics_;
    // Bars below and through the text, from the baseline (positive: below it).
    int underline_offset_ = 0;
    int underline_thickness_ = 1;
    int strike_offset_ = 0;
    int strike_thickness_ = 1;
    // Latin-1 in a table, as most text is, made at the first glyph (many fonts are only
    // measured); the rest by lookup.
    using LatinGlyphs = std::array<Glyph, 256>;
    std::unique_ptr<LatinGlyphs> latin_glyphs_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    // Bytes of coverage held by the cached glyph images.
    std::size_t image_bytes_ = 0;
};

} // namespace ce
