#include "ce/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace ce {

// The process's FreeType instance. Every face keeps it alive, so it goes only after the last face,
// whatever order the program's statics end in. Making and freeing faces is not safe for concurrent
// use of one library, hence the lock.
class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        }
    }
    ~FreeTypeLibrary() {
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library get() const { return library_; }
    std::mutex& mutex() { return mutex_; }

private:
    FT_Library library_ = nullptr;
    std::mutex mutex_;
};

namespace {

// Glyph images of one face may take this many bytes; beyond it the images are made anew as
// needed, so that text in many scripts at a large size cannot grow the cache without bound.
constexpr std::size_t image_budget = 16u << 20;

std::shared_ptr<FreeTypeLibrary> freetype_library() {
    static const auto library = std::make_shared<FreeTypeLibrary>();
    return library;
}

// The code point at text[i] and the units it takes.
char32_t code_point_at(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char32_t unit = text[i];
    units = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
        const char32_t low = text[i + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            units = 2;
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return 0xFFFD;
    }
    return unit;
}

int clamp_to_int(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Font units to pixels at em pixels per em, rounded half away from zero.
int scale_units(long long units, int em, int units_per_em) {
    const long long magnitude = (std::llabs(units) * em * 2 + units_per_em) / (2LL * units_per_em);
    return clamp_to_int(units < 0 ? -magnitude : magnitude);
}

std::uint16_t blend(std::uint16_t destination, int red, int green, int blue, int alpha) {
    const int inverse = 255 - alpha;
    const int r = (red * alpha + (destination >> 11) * inverse + 127) / 255;
    const int g = (green * alpha + ((destination >> 5) & 0x3F) * inverse + 127) / 255;
    const int b = (blue * alpha + (destination & 0x1F) * inverse + 127) / 255;
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Eight RGB565 pixels or coverage values, one per 16-bit lane, and the coverage bytes they are
// made from.
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Coverage8 = std::uint8_t __attribute__((vector_size(8)));

bool processor_has_avx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
#else
    return false;
#endif
}

// Pixels blended as `blend` blends each (full coverage gives the colour, none leaves the pixel).
// Every sum stays below 2^16, and the compiler divides by 255 with a multiplication.
template <class Lanes>
[[gnu::always_inline]] inline void blend_lanes(std::uint16_t* pixels, Lanes alpha,
                                               std::uint16_t red, std::uint16_t green,
                                               std::uint16_t blue) {
    const Lanes inverse = 255 - alpha;
    Lanes under;
    std::memcpy(&under, pixels, sizeof under);
    const Lanes r = (red * alpha + (under >> 11) * inverse + 127) / 255;
    const Lanes g = (green * alpha + ((under >> 5) & 0x3F) * inverse + 127) / 255;
    const Lanes b = (blue * alpha + (under & 0x1F) * inverse + 127) / 255;
    const Lanes blended = (r << 11) | (g << 5) | b;
    std::memcpy(pixels, &blended, sizeof blended);
}

// Where one glyph's image is blended: `rows` rows from the target row `pixels` on (`stride` bytes
// apart), each from x0 up to x1 inside the clip [low, high); pixel x of a row takes coverage[x -
// left] of its image row (`coverage` for the first, `coverage_stride` bytes apart), which may be
// read up to coverage_margin bytes beyond either end of the span.
struct GlyphSpans {
    std::uint8_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    const std::uint8_t* coverage = nullptr;
    int coverage_stride = 0;
    int rows = 0;
    int left = 0;
    int x0 = 0;
    int x1 = 0;
    int low = 0;
    int high = 0;
};

// The glyph's rows by windows of whole vectors that stay inside the clip, which is at least a
// window wide: a window's lanes outside the span get no coverage and keep their pixels. Each
// window is worked out once and then blended down all the rows.
template <class Lanes, class Coverage>
[[gnu::always_inline]] inline void blend_windows(const GlyphSpans& glyph, std::uint16_t red,
                                                 std::uint16_t green, std::uint16_t blue) {
    constexpr int window = sizeof(Lanes) / sizeof(std::uint16_t);
    Lanes lane;
    for (int i = 0; i < window; ++i) {
        lane[i] = static_cast<std::uint16_t>(i);
    }
    for (int from = glyph.x0; from < glyph.x1;) {
        const int start = std::min(from, glyph.high - window);
        const auto first = static_cast<std::uint16_t>(from - start);
        const auto end = static_cast<std::uint16_t>(std::min(glyph.x1 - start, window));
        const Lanes inside = reinterpret_cast<Lanes>((lane >= first) & (lane < end));
        const std::uint8_t* coverage = glyph.coverage + (start - glyph.left);
        std::uint8_t* row = glyph.pixels + static_cast<std::ptrdiff_t>(start) * 2;
        for (int k = 0; k < glyph.rows; ++k) {
            Coverage bytes;
            std::memcpy(&bytes, coverage, sizeof bytes);
            blend_lanes(reinterpret_cast<std::uint16_t*>(row),
                        __builtin_convertvector(bytes, Lanes) & inside, red, green, blue);
            coverage += glyph.coverage_stride;
            row += glyph.stride;
        }
        from = start + window;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// (weights . pairs + 127) / 255 times 128, plus less than 128, in each lane: the dot product of
// its two byte pairs (unsigned by signed), divided as a multiplication by 0x8081 with the high
// half kept. Exact for every sum a channel can reach; the shift by 7 that ends the division is
// left to the caller, which moves the channel into its place in the same step.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i scaled_channel(__m256i weights,
                                                                          __m256i pairs) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_maddubs_epi16(weights, pairs), _mm256_set1_epi16(127));
    return _mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(0x8081)));
}

// blend_windows by sixteen lanes, with the same result in every lane. A channel's pixel x (255 -
// coverage) + colour x coverage is one multiply-add of byte pairs, (255 - coverage, coverage) by
// (pixel, colour), so a row of a window takes six multiplications where the plain form takes
// nine, and six shifts where it takes seven.
[[gnu::target("avx2")]] void blend_windows_avx2(const GlyphSpans& glyph, std::uint16_t red,
                                                std::uint16_t green, std::uint16_t blue) {
    constexpr int window = 16;
    const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i low_byte = _mm256_set1_epi16(0x00FF);
    const __m256i five_bits = _mm256_set1_epi16(0x1F);
    const __m256i six_bits = _mm256_set1_epi16(0x3F);
    const __m256i red_field = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i green_field = _mm256_set1_epi16(0x07E0);
    // The colour in the high byte of each lane.
    const __m256i red_lanes = _mm256_set1_epi16(static_cast<short>(red << 8));
    const __m256i green_lanes = _mm256_set1_epi16(static_cast<short>(green << 8));
    const __m256i blue_lanes = _mm256_set1_epi16(static_cast<short>(blue << 8));
    const std::ptrdiff_t stride = glyph.stride;
    const std::ptrdiff_t coverage_stride = glyph.coverage_stride;
    const int rows = glyph.rows;
    for (int from = glyph.x0; from < glyph.x1;) {
        const int start = std::min(from, glyph.high - window);
        const __m256i first = _mm256_set1_epi16(static_cast<short>(from - start));
        const __m256i end =
            _mm256_set1_epi16(static_cast<short>(std::min(glyph.x1 - start, window)));
        // first <= lane < end
        const __m256i inside =
            _mm256_andnot_si256(_mm256_cmpgt_epi16(first, lane), _mm256_cmpgt_epi16(end, lane));
        const std::uint8_t* coverage = glyph.coverage + (start - glyph.left);
        std::uint8_t* row = glyph.pixels + static_cast<std::ptrdiff_t>(start) * 2;
        for (int k = 0; k < rows; ++k) {
            const __m256i alpha = _mm256_and_si256(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage))),
                inside);
            // (255 - coverage, coverage) in the low and high byte of each lane.
            const __m256i weights =
                _mm256_sub_epi16(_mm256_or_si256(_mm256_slli_epi16(alpha, 8), low_byte), alpha);
            const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
            // (pixel, colour) of each channel.
            const __m256i r =
                scaled_channel(weights, _mm256_or_si256(_mm256_srli_epi16(under, 11), red_lanes));
            const __m256i g = scaled_channel(
                weights, _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(under, 5), six_bits),
                                         green_lanes));
            const __m256i b = scaled_channel(
                weights, _mm256_or_si256(_mm256_and_si256(under, five_bits), blue_lanes));
            // Each channel divided by 128 and put in its place: red below 32 x 128 and green below
            // 64 x 128, so nothing shifted out of a lane is lost.
            const __m256i blended = _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(r, 4), red_field),
                                _mm256_and_si256(_mm256_srli_epi16(g, 2), green_field)),
                _mm256_srli_epi16(b, 7));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), blended);
            coverage += coverage_stride;
            row += stride;
        }
        from = start + window;
    }
}
#endif

// Blends one glyph with the colour. Glyph rows are short, so every pixel goes by whole windows of
// sixteen (with AVX2) or eight; one by one only when the clip is narrower than eight.
void blend_glyph(const GlyphSpans& glyph, int red, int green, int blue, std::uint16_t colour) {
    const auto r = static_cast<std::uint16_t>(red);
    const auto g = static_cast<std::uint16_t>(green);
    const auto b = static_cast<std::uint16_t>(blue);
#if defined(__x86_64__) && defined(__GNUC__)
    if (glyph.high - glyph.low >= 16 && processor_has_avx2()) {
        blend_windows_avx2(glyph, r, g, b);
        return;
    }
#endif
    if (glyph.high - glyph.low >= 8) {
        blend_windows<Lanes8, Coverage8>(glyph, r, g, b);
        return;
    }
    for (int k = 0; k < glyph.rows; ++k) {
        auto* row = reinterpret_cast<std::uint16_t*>(glyph.pixels + glyph.stride * k);
        const std::uint8_t* coverage = glyph.coverage + glyph.coverage_stride * k;
        for (int x = glyph.x0; x < glyph.x1; ++x) {
            const int alpha = coverage[x - glyph.left];
            if (alpha == 255) {
                row[x] = colour;
            } else if (alpha != 0) {
                row[x] = blend(row[x], red, green, blue, alpha);
            }
        }
    }
}

std::uint16_t* target_row(const TextTarget& target, int y) {
    return reinterpret_cast<std::uint16_t*>(target.first_row + target.stride * y);
}

} // namespace

// One font file's outlines, opened once and shared by the faces of every size made from it. The
// FreeType face holds one active size and one glyph slot, so the faces that share it take turns
// under its lock.
class FontOutlines {
public:
    FontOutlines(std::shared_ptr<FreeTypeLibrary> library, FT_Face face)
        : library_(std::move(library))
        , face_(face) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ||
                (os2 != nullptr && os2->version != 0xFFFF && os2->usWeightClass >= 600);
        italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    }
    ~FontOutlines() {
        std::lock_guard lock(library_->mutex());
        FT_Done_Face(face_);
    }
    FontOutlines(const FontOutlines&) = delete;
    FontOutlines& operator=(const FontOutlines&) = delete;

    FT_Face face() const { return face_; }
    // Whether the file's own outlines are bold or slanted.
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    std::mutex& mutex() { return mutex_; }

private:
    std::shared_ptr<FreeTypeLibrary> library_;
    FT_Face face_;
    bool bold_ = false;
    bool italic_ = false;
    std::mutex mutex_;
};

namespace {

// The outlines of the file, shared with the faces alive that were made from it; null when the file
// cannot be opened or holds no scalable outlines.
std::shared_ptr<FontOutlines> open_outlines(const FontFile& file) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontOutlines>> opened;
    std::lock_guard lock(mutex);
    std::erase_if(opened, [](const auto& entry) { return entry.second.expired(); });
    const auto key = std::pair(file.path, file.index);
    if (auto known = opened[key].lock()) {
        return known;
    }
    auto library = freetype_library();
    if (library->get() == nullptr) {
        return nullptr;
    }
    FT_Face face = nullptr;
    {
        std::lock_guard library_lock(library->mutex());
        if (FT_New_Face(library->get(), file.path.c_str(), file.index, &face) != 0) {
            return nullptr;
        }
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
    }
    auto outlines = std::make_shared<FontOutlines>(std::move(library), face);
    opened[key] = outlines;
    return outlines;
}

} // namespace

std::shared_ptr<FontFace> FontFace::open(const FontFile& file, int height, FontStyle style) {
    auto outlines = open_outlines(file);
    if (!outlines) {
        return nullptr;
    }
    auto result = std::make_shared<FontFace>(Key{}, outlines, style);
    bool sized = false;
    {
        std::lock_guard lock(outlines->mutex());
        sized = result->set_size(height);
    }
    return sized ? result : nullptr;
}

FontFace::FontFace(Key, std::shared_ptr<FontOutlines> outlines, FontStyle style)
    : outlines_(std::move(outlines))
    , face_(outlines_->face())
    , style_(style)
    , embolden_(style.bold && !outlines_->bold())
    , oblique_(style.italic && !outlines_->italic()) {}

FontFace::~FontFace() {
    if (size_ != nullptr) {
        std::lock_guard lock(outlines_->mutex());
        FT_Done_Size(size_);
    }
}

bool FontFace::set_size(int height) {
    const int units_per_em = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    const bool has_os2 = os2 != nullptr && os2->version != 0xFFFF;
    long long ascender = face_->ascender;
    long long descender = -static_cast<long long>(face_->descender);
    if (has_os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    const long long cell = std::max(1LL, ascender + descender);

    long long em = default_font_pixels;
    if (height < 0) {
        em = -static_cast<long long>(height);
    } else if (height > 0) {
        em = (static_cast<long long>(height) * units_per_em * 2 + cell) / (2 * cell);
    }
    const int pixels = static_cast<int>(std::clamp<long long>(em, 1, max_font_pixels));
    if (FT_New_Size(face_, &size_) != 0) {
        size_ = nullptr;
        return false;
    }
    if (FT_Activate_Size(size_) != 0 ||
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) {
        return false;
    }

    FontMetrics& m = metrics_;
    m.em = pixels;
    m.ascent = scale_units(ascender, pixels, units_per_em);
    m.descent = scale_units(descender, pixels, units_per_em);
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - pixels);
    if (hhea != nullptr) {
        const long long line =
            static_cast<long long>(hhea->Ascender) - hhea->Descender + hhea->Line_Gap;
        m.external_leading = std::max(0, scale_units(line - cell, pixels, units_per_em));
    }
    m.fixed_pitch = FT_IS_FIXED_WIDTH(face_);
    m.max_width = scale_units(face_->max_advance_width, pixels, units_per_em);
    if (has_os2 && os2->xAvgCharWidth > 0) {
        m.average_width = scale_units(os2->xAvgCharWidth, pixels, units_per_em);
    } else {
        m.average_width = glyph(U'x', false).advance;
    }

    underline_offset_ =
        scale_units(-static_cast<long long>(face_->underline_position), pixels, units_per_em);
    underline_thickness_ =
        std::max(1, scale_units(face_->underline_thickness, pixels, units_per_em));
    if (has_os2 && os2->yStrikeoutSize > 0) {
        strike_offset_ = -scale_units(os2->yStrikeoutPosition, pixels, units_per_em);
        strike_thickness_ = std::max(1, scale_units(os2->yStrikeoutSize, pixels, units_per_em));
    } else {
        strike_offset_ = -std::max(1, m.ascent / 3);
        strike_thickness_ = underline_thickness_;
    }
    return true;
}

const FontFace::Glyph& FontFace::glyph(char32_t code_point, bool image) {
    if (!latin_glyphs_) {
        latin_glyphs_ = std::make_unique<LatinGlyphs>();
    }
    Glyph& entry =
        code_point < latin_glyphs_->size() ? (*latin_glyphs_)[code_point] : glyphs_[code_point];
    if (entry.loaded && (entry.rendered || !image)) {
        return entry;
    }
    entry.loaded = true;
    if (image && image_bytes_ > image_budget) {
        const auto forget = [](Glyph& cached) {
            cached.rendered = false;
            cached.coverage = {};
        };
        std::for_each(latin_glyphs_->begin(), latin_glyphs_->end(), forget);
        for (auto& [code, cached] : glyphs_) {
            forget(cached);
        }
        image_bytes_ = 0;
    }
    const FT_UInt index = FT_Get_Char_Index(face_, code_point);
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) != 0) {
        // Nothing to draw for it, and no use trying again.
        entry = Glyph{};
        entry.loaded = true;
        entry.rendered = true;
        return entry;
    }
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (oblique_) {
        FT_GlyphSlot_Oblique(slot);
    }
    entry.advance = clamp_to_int((static_cast<long long>(slot->advance.x) + 32) >> 6);
    if (!image) {
        return entry;
    }
    entry.rendered = true;
    entry.coverage.clear();
    entry.width = entry.rows = 0;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return entry;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    if (width <= 0 || rows <= 0 || bitmap.buffer == nullptr ||
        (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)) {
        return entry;
    }
    entry.coverage.assign(static_cast<std::size_t>(width) * rows + 2 * coverage_margin, 0);
    for (int y = 0; y < rows; ++y) {
        // An upward flow stores the bottom row first.
        const unsigned char* source =
            bitmap.buffer +
            static_cast<std::ptrdiff_t>(bitmap.pitch < 0 ? rows - 1 - y : y) * pitch;
        std::uint8_t* out =
            entry.coverage.data() + coverage_margin + static_cast<std::size_t>(y) * width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out, source, static_cast<std::size_t>(width));
        } else {
            for (int x = 0; x < width; ++x) {
                out[x] = ((source[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
            }
        }
    }
    image_bytes_ += entry.coverage.size();
    entry.width = width;
    entry.rows = rows;
    entry.left = slot->bitmap_left;
    entry.top = slot->bitmap_top;
    return entry;
}

int FontFace::measure(std::u16string_view text, int* extents) {
    std::lock_guard lock(outlines_->mutex());
    FT_Activate_Size(size_);
    long long total = 0;
    std::size_t units = 1;
    for (std::size_t i = 0; i < text.size(); i += units) {
        total += glyph(code_point_at(text, i, units), false).advance;
        if (extents != nullptr) {
            for (std::size_t k = 0; k < units; ++k) {
                extents[i + k] = clamp_to_int(total);
            }
        }
    }
    return clamp_to_int(total);
}

FontFace::GlyphBox FontFace::glyph_box(char32_t code_point) {
    std::lock_guard lock(outlines_->mutex());
    FT_Activate_Size(size_);
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
        code_point = 0xFFFD;
    }
    const Glyph& shape = glyph(code_point, true);
    return {shape.left, shape.top, shape.width, shape.rows, shape.advance};
}

void FontFace::draw(std::u16string_view text, int x, int top, const TextTarget& target,
                    std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (target.clip_left >= target.clip_right || target.clip_top >= target.clip_bottom) {
        return;
    }
    std::lock_guard lock(outlines_->mutex());
    FT_Activate_Size(size_);
    const int r = red >> 3;
    const int g = green >> 2;
    const int b = blue >> 3;
    const auto colour = static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
    const long long baseline = static_cast<long long>(top) + metrics_.ascent;
    long long pen = x;
    std::size_t units = 1;
    for (std::size_t i = 0; i < text.size(); i += units) {
        // Past the clip nothing more can show, not even a glyph reaching back over its pen.
        if (pen - metrics_.em > target.clip_right) {
            break;
        }
        const Glyph& shape = glyph(code_point_at(text, i, units), true);
        const long long left = pen + shape.left;
        const long long first_row = baseline - shape.top;
        const int x0 = static_cast<int>(std::max<long long>(left, target.clip_left));
        const int x1 = static_cast<int>(std::min<long long>(left + shape.width, target.clip_right));
        const int y0 = static_cast<int>(std::max<long long>(first_row, target.clip_top));
        const int y1 =
            static_cast<int>(std::min<long long>(first_row + shape.rows, target.clip_bottom));
        if (x0 < x1 && y0 < y1) {
            GlyphSpans spans;
            spans.pixels = target.first_row + target.stride * y0;
            spans.stride = target.stride;
            spans.coverage = shape.coverage.data() + coverage_margin +
                             static_cast<std::size_t>(y0 - first_row) * shape.width;
            spans.coverage_stride = shape.width;
            spans.rows = y1 - y0;
            spans.left = static_cast<int>(left);
            spans.x0 = x0;
            spans.x1 = x1;
            spans.low = target.clip_left;
            spans.high = target.clip_right;
            blend_glyph(spans, r, g, b, colour);
        }
        pen += shape.advance;
    }
    const int end = clamp_to_int(std::min<long long>(pen, target.clip_right));
    if (style_.underline) {
        draw_bar(x, end, clamp_to_int(baseline + underline_offset_ - underline_thickness_ / 2),
                 underline_thickness_, target, colour);
    }
    if (style_.strike_out) {
        draw_bar(x, end, clamp_to_int(baseline + strike_offset_ - strike_thickness_ / 2),
                 strike_thickness_, target, colour);
    }
}

void FontFace::draw_bar(int left, int right, int top, int thickness, const TextTarget& target,
                        std::uint16_t colour) const {
    const int x0 = std::max(left, target.clip_left);
    const int x1 = std::min(right, target.clip_right);
    const int y0 = std::max(top, target.clip_top);
    const int y1 = static_cast<int>(
        std::min<long long>(static_cast<long long>(top) + thickness, target.clip_bottom));
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        std::uint16_t* row = target_row(target, y);
        std::fill(row + x0, row + x1, colour);
    }
}

} // namespace ce
