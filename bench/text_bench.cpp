// Fifty labels through draw_text on a 480 x 640 RGB565 view (the home screen's icon labels), beside
// baselines measured in the same run: the same labels rendered glyph by glyph with FreeType and
// blended into the same pixels without any cache, and the copy of the label boxes alone (the
// floor of drawing through the text surface). Only ratios are printed: the baseline's time divided
// by ours, so above 1.0x is faster than the baseline.
#include "ce/display/memory_surface.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "ratio_table.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/text/font_ref.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char pinned_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int width = 480;
constexpr int height = 640;
constexpr Point label_size{96, 20};

struct Label {
    std::u16string text;
    Point position;
};

struct Scene {
    RenderSurface view{{width, height}};
    FontRef font = make_font(FontDescription(u"Tahoma", 10, 1));
    std::vector<Label> labels;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    Scene() {
        const char16_t* names[] = {u"Phone",   u"Messages", u"E-mail", u"Calendar", u"Clock",
                                   u"Battery", u"Memory",   u"Sync",   u"Profile",  u"Camera",
                                   u"Browser", u"Contacts", u"Tasks",  u"Settings", u"Notes"};
        for (int i = 0; i < 50; ++i) {
            labels.push_back({std::u16string(names[i % 15]) + u" " + char16_t(u'A' + i % 26),
                              {(i % 5) * label_size.x, (i / 5) * 60 + 40}});
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                view.surface()->row(y)[x] = static_cast<std::uint16_t>(x * 31 + y * 2048);
            }
        }
        FT_Init_FreeType(&library);
        FT_New_Face(library, pinned_font, 0, &face);
        FT_Set_Pixel_Sizes(face, 0, 14);
    }
};

Scene& scene() {
    static Scene made;
    return made;
}

// The glyph coverage blended towards white, one FreeType render per character, no cache.
void freetype_label(Scene& s, const Label& label) {
    ce::Surface& target = *s.view.surface();
    int pen = label.position.x;
    const int baseline = label.position.y + 13;
    for (const char16_t unit : label.text) {
        if (FT_Load_Char(s.face, unit, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = s.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = baseline - slot->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= height) {
                continue;
            }
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = pen + slot->bitmap_left + static_cast<int>(column);
                const int alpha = bitmap.buffer[row * bitmap.pitch + column];
                if (x < 0 || x >= width || alpha == 0) {
                    continue;
                }
                std::uint16_t& p = target.row(y)[x];
                const int r = (31 * alpha + (p >> 11) * (255 - alpha)) / 255;
                const int g = (63 * alpha + ((p >> 5) & 63) * (255 - alpha)) / 255;
                const int b = (31 * alpha + (p & 31) * (255 - alpha)) / 255;
                p = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
            }
        }
        pen += static_cast<int>(slot->advance.x >> 6);
    }
}

RatioTable& comparisons() {
    static RatioTable table;
    return table;
}

void register_all() {
    InterleavedRuns runs;
    Scene& s = scene();
    runs.add("draw_text 50 labels", [&s] {
        for (const Label& label : s.labels) {
            s.font.draw_text(s.view, 255, 255, 255, label.text, label.position, label_size, 1, 1,
                             true);
        }
    });
    runs.add("FreeType render 50 labels", [&s] {
        for (const Label& label : s.labels) {
            freetype_label(s, label);
        }
    });
    // Each label box copied out and back, as the text surface does.
    static std::vector<std::uint16_t> box(static_cast<std::size_t>(label_size.x) * label_size.y);
    runs.add("memcpy 50 label boxes twice", [&s] {
        for (const Label& label : s.labels) {
            for (int y = 0; y < label_size.y; ++y) {
                std::uint16_t* row = s.view.surface()->row(label.position.y + y) + label.position.x;
                std::memcpy(box.data() + y * label_size.x, row, label_size.x * 2);
                std::memcpy(row, box.data() + y * label_size.x, label_size.x * 2);
            }
        }
    });
    comparisons().add("draw_text 50 labels", "FreeType render 50 labels");
    comparisons().add("draw_text 50 labels", "memcpy 50 label boxes twice");
    runs.register_rounds();
}

// The ratios, one line per comparison.
void print_table(const RatioReporter& times) {
    std::printf("50 labels of 96 x 20 on 480 x 640 RGB565, DejaVu Sans 14 px; ratio = "
                "baseline time / our time (above 1.0x: faster)\n");
    comparisons().print(times);
}

} // namespace

int main(int argc, char** argv) {
    // Measured with one known font file, as the tests are.
    ::setenv("CE_FONT_FILE", pinned_font, 1);
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
