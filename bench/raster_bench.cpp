// The pixel core at 480 x 640: each operation beside memset or memcpy of the same bytes and beside
// the nearest pixman and SDL equivalents, all measured in this run. Only ratios are printed: the
// baseline's time divided by ours, so 1.0x is as fast as the baseline and more is faster.
#include "ce/display/memory_surface.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/raster/add_row_op.h"
#include "skin_ui/raster/blend_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/key_row_op.h"
#include "skin_ui/raster/mark_changed_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int height = 640;
// This clip equals the destination, so every fill, blit and stretch below writes the full 480 x
// 640 pixels.
constexpr ClipRect whole = {0, 0, width, height};
// A factor that is not whole: 350 x 467 stretched onto 480 x 640.
constexpr int uneven_width = 350;
// 480 / 350 and 640 / 467 are both about 1.37, so the stretch is nearly the same in both
// directions.
constexpr int uneven_height = 467;

// The pixels every benchmark draws with, made once.
struct Pictures {
    // Nearly every benchmark writes to this one surface, through our operations, SDL, pixman or
    // the plain memory calls. It is not reset between them, so operations that read the
    // destination start from whatever the previous one left.
    std::unique_ptr<ce::MemorySurface> destination = ce::create_memory_surface(width, height);
    // Opaque pictures: mixed colours, and the same with transparent areas in runs as icons
    // have them.
    std::unique_ptr<ce::MemorySurface> opaque = ce::create_memory_surface(width, height);
    std::unique_ptr<ce::MemorySurface> keyed = ce::create_memory_surface(width, height);
    std::unique_ptr<ce::MemorySurface> half_size = ce::create_memory_surface(width / 2, height / 2);
    std::unique_ptr<ce::MemorySurface> uneven_size =
        ce::create_memory_surface(uneven_width, uneven_height);
    std::unique_ptr<ce::MemorySurface> black = ce::create_memory_surface(width, height);

    // These SDL surfaces wrap the pixels of the memory surfaces above without copying them, so the
    // libraries work on the same memory as our operations, and the memory surfaces must outlive
    // them.
    SDL_Surface* sdl_destination = nullptr;
    SDL_Surface* sdl_opaque = nullptr;
    SDL_Surface* sdl_keyed = nullptr;
    SDL_Surface* sdl_half_size = nullptr;
    SDL_Surface* sdl_black = nullptr;

    pixman_image_t* pixman_destination = nullptr;
    pixman_image_t* pixman_opaque = nullptr;
    pixman_image_t* pixman_half_size = nullptr;
    pixman_image_t* pixman_uneven_size = nullptr;
    pixman_image_t* pixman_half_black = nullptr;
    pixman_image_t* pixman_half_alpha = nullptr;

    Pictures() {
        // A fixed seed gives the same pixels in every run, which keeps runs comparable.
        std::uint32_t seed = 1;
        auto next = [&seed] {
            // The product wraps modulo 2^32, and the upper 16 bits are taken because the low bits
            // of such a generator repeat after short periods. The first step gives 1015568748, so
            // the first pixel is 15496 (0x3C88).
            seed = seed * 1664525 + 1013904223;
            return static_cast<std::uint16_t>(seed >> 16);
        };
        // The black surface is left out of this list because the next loop writes it whole.
        for (auto* surface :
             {destination.get(), opaque.get(), keyed.get(), half_size.get(), uneven_size.get()}) {
            for (int y = 0; y < surface->height(); ++y) {
                for (int x = 0; x < surface->width(); ++x) {
                    surface->row(y)[x] = next();
                }
            }
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The picture is cut into 24-pixel squares and about one in three becomes the key
                // colour, in diagonal steps. In the top row x 0 to 23 is key, 24 to 71 keeps its
                // mixed colours, and 72 to 95 is key again. This must follow the random fill,
                // which would overwrite it.
                if ((x / 24 + y / 24) % 3 == 0) {
                    keyed->row(y)[x] = 0xF81F;
                }
                black->row(y)[x] = 0;
            }
        }
        sdl_destination = sdl_surface(*destination);
        sdl_opaque = sdl_surface(*opaque);
        sdl_keyed = sdl_surface(*keyed);
        sdl_half_size = sdl_surface(*half_size);
        sdl_black = sdl_surface(*black);
        // The key is given as a raw RGB565 pixel, and it must be the value painted into the
        // squares above or SDL would skip nothing but chance matches.
        SDL_SetColorKey(sdl_keyed, SDL_TRUE, 0xF81F);
        // Both settings are needed: the alpha of 128 dims the destination only while blending is
        // on. Without the blend mode the blit would simply replace the frame with black.
        SDL_SetSurfaceBlendMode(sdl_black, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(sdl_black, 128);

        pixman_destination = pixman_image(*destination);
        pixman_opaque = pixman_image(*opaque);
        pixman_half_size = pixman_image(*half_size);
        pixman_transform_t scale;
        // A pixman transform maps destination positions to source positions, so doubling the size
        // takes a factor of 0.5: destination x = 100 reads from about source x = 50.
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(0.5),
                                    pixman_double_to_fixed(0.5));
        pixman_image_set_transform(pixman_half_size, &scale);
        // Nearest sampling picks one source pixel for each destination pixel. A smoothing filter
        // would do more work and not be comparable with a plain stretch.
        pixman_image_set_filter(pixman_half_size, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_uneven_size = pixman_image(*uneven_size);
        pixman_transform_t uneven_scale;
        // The braces turn the width into a double before the division; as integers 350 / 480 would
        // be 0. The factor here is about 0.729, again from destination to source.
        pixman_transform_init_scale(&uneven_scale,
                                    pixman_double_to_fixed(double{uneven_width} / width),
                                    pixman_double_to_fixed(double{uneven_height} / height));
        pixman_image_set_transform(pixman_uneven_size, &uneven_scale);
        pixman_image_set_filter(pixman_uneven_size, PIXMAN_FILTER_NEAREST, nullptr, 0);
        // Channels of pixman_color_t are 16 bits wide, so 0x8000 is about half opacity.
        const pixman_color_t half_black = {0, 0, 0, 0x8000};
        pixman_half_black = pixman_image_create_solid_fill(&half_black);
        // This has the same value as the black above but is used as a mask, where its alpha scales
        // the source and its colour plays no part.
        const pixman_color_t half_alpha = {0, 0, 0, 0x8000};
        pixman_half_alpha = pixman_image_create_solid_fill(&half_alpha);
    }

    static SDL_Surface* sdl_surface(ce::MemorySurface& surface) {
        return SDL_CreateRGBSurfaceWithFormatFrom(surface.pixels(), surface.width(),
                                                  surface.height(), 16, surface.pitch(),
                                                  SDL_PIXELFORMAT_RGB565);
    }

    static pixman_image_t* pixman_image(ce::MemorySurface& surface) {
        // pixman declares pixel pointers as 32-bit words whatever the format, hence the cast, yet
        // this call takes the stride in bytes. pixman_fill and pixman_blt below take theirs in
        // words instead.
        return pixman_image_create_bits(PIXMAN_r5g6b5, surface.width(), surface.height(),
                                        reinterpret_cast<std::uint32_t*>(surface.pixels()),
                                        surface.pitch());
    }

    // The count goes by pitch, so any padding at the row ends is included. Without padding it is
    // 480 * 2 * 640 = 614400 bytes. memcpy also uses it to read the opaque surface, which is
    // created with the same size.
    std::size_t bytes() const { return static_cast<std::size_t>(destination->pitch()) * height; }
};

Pictures& pictures() {
    static Pictures made;
    return made;
}

// One figure of the table: our operation against one baseline.
struct Comparison {
    std::string operation;
    // This name and the baseline's must match the names given to runs.add letter for letter, since
    // print_table looks the times up by them.
    std::string ours;
    std::string baseline;
    // The least acceptable ratio.
    double goal;
};

// register_all fills this list and print_table reads it later, so the table follows the order in
// which the comparisons were added.
std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

void register_all() {
    InterleavedRuns runs;
    Pictures& p = pictures();
    // The lambdas below copy this pointer, not the surface. The surface belongs to the static
    // Pictures object, so the pointer stays valid when the benchmarks run after this function has
    // returned.
    ce::MemorySurface* destination = p.destination.get();

    // Solid fill.
    runs.add("fill_rect SolidFillOp",
             [=] { fill_rect(destination, 0, 0, width, height, whole, SolidFillOp(0x1234)); });
    // memset can repeat only a single byte, so it writes 0x1212 pixels where the other fills write
    // 0x1234. What is compared is the number of bytes written.
    runs.add("memset", [&p] { std::memset(p.destination->pixels(), 0x12, p.bytes()); });
    runs.add("pixman_fill", [&p] {
        // The stride is counted in 32-bit words here, so the byte pitch is divided by 4: a pitch
        // of 960 becomes 240. The 16 after it is the bits per pixel.
        pixman_fill(reinterpret_cast<std::uint32_t*>(p.destination->pixels()),
                    p.destination->pitch() / 4, 16, 0, 0, width, height, 0x1234);
    });
    runs.add("SDL_FillRect", [&p] { SDL_FillRect(p.sdl_destination, nullptr, 0x1234); });
    // A goal of 0.7 lets our fill take up to 1 / 0.7, about 1.43 times, as long as memset.
    comparisons().push_back({"fill", "fill_rect SolidFillOp", "memset", 0.7});
    comparisons().push_back({"fill", "fill_rect SolidFillOp", "pixman_fill", 1.0});
    comparisons().push_back({"fill", "fill_rect SolidFillOp", "SDL_FillRect", 1.0});

    // Plain copy.
    runs.add("blit CopyRowOp", [=, &p] {
        blit(destination, 0, 0, width, height, p.opaque.get(), 0, 0, whole, CopyRowOp());
    });
    runs.add("memcpy",
             [&p] { std::memcpy(p.destination->pixels(), p.opaque->pixels(), p.bytes()); });
    runs.add("pixman_blt", [&p] {
        pixman_blt(reinterpret_cast<std::uint32_t*>(p.opaque->pixels()),
                   reinterpret_cast<std::uint32_t*>(p.destination->pixels()), p.opaque->pitch() / 4,
                   p.destination->pitch() / 4, 16, 16, 0, 0, 0, 0, width, height);
    });
    runs.add("pixman SRC composite", [&p] {
        pixman_image_composite32(PIXMAN_OP_SRC, p.pixman_opaque, nullptr, p.pixman_destination, 0,
                                 0, 0, 0, 0, 0, width, height);
    });
    runs.add("SDL_BlitSurface", [&p] {
        // SDL writes the clipped rectangle back into its destination argument, so each call starts
        // from a new one.
        SDL_Rect to = {0, 0, width, height};
        SDL_BlitSurface(p.sdl_opaque, nullptr, p.sdl_destination, &to);
    });
    comparisons().push_back({"copy", "blit CopyRowOp", "memcpy", 0.7});
    comparisons().push_back({"copy", "blit CopyRowOp", "pixman_blt", 1.0});
    comparisons().push_back({"copy", "blit CopyRowOp", "pixman SRC composite", 1.0});
    comparisons().push_back({"copy", "blit CopyRowOp", "SDL_BlitSurface", 1.0});

    // Copy with the key colour.
    runs.add("blit KeyRowOp", [=, &p] {
        blit(destination, 0, 0, width, height, p.keyed.get(), 0, 0, whole, KeyRowOp());
    });
    runs.add("SDL_BlitSurface colour key", [&p] {
        SDL_Rect to = {0, 0, width, height};
        SDL_BlitSurface(p.sdl_keyed, nullptr, p.sdl_destination, &to);
    });
    comparisons().push_back({"key", "blit KeyRowOp", "SDL_BlitSurface colour key", 1.0});
    // The memcpy benchmark is registered once, under the plain copy, and serves as the baseline
    // for the later groups by name. A goal of 0.5 allows twice its time.
    comparisons().push_back({"key", "blit KeyRowOp", "memcpy", 0.5});

    // Source plus half the destination.
    runs.add("blit AddHalfRowOp", [=, &p] {
        blit(destination, 0, 0, width, height, p.opaque.get(), 0, 0, whole, AddHalfRowOp());
    });
    runs.add("SDL_BlitSurface alpha 128", [&p] {
        // The plain SDL_BlitSurface benchmark uses this same surface, and the rounds alternate
        // between the two. The alpha and blend mode are therefore put back after each blit, or the
        // plain copy would turn into a blend from the second round on. The four setting calls are
        // part of the measured time.
        SDL_SetSurfaceBlendMode(p.sdl_opaque, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(p.sdl_opaque, 128);
        SDL_Rect to = {0, 0, width, height};
        SDL_BlitSurface(p.sdl_opaque, nullptr, p.sdl_destination, &to);
        SDL_SetSurfaceAlphaMod(p.sdl_opaque, 255);
        SDL_SetSurfaceBlendMode(p.sdl_opaque, SDL_BLENDMODE_NONE);
    });
    // ADD sums the source and the whole destination, stopping at full brightness, while the masked
    // OVER below mixes about half of each. They stand as the nearest pixman operations, not as
    // exact equals of source plus half the destination.
    runs.add("pixman ADD composite", [&p] {
        pixman_image_composite32(PIXMAN_OP_ADD, p.pixman_opaque, nullptr, p.pixman_destination, 0,
                                 0, 0, 0, 0, 0, width, height);
    });
    runs.add("pixman OVER composite, mask 50%", [&p] {
        pixman_image_composite32(PIXMAN_OP_OVER, p.pixman_opaque, p.pixman_half_alpha,
                                 p.pixman_destination, 0, 0, 0, 0, 0, 0, width, height);
    });
    comparisons().push_back({"add half", "blit AddHalfRowOp", "SDL_BlitSurface alpha 128", 1.0});
    comparisons().push_back({"add half", "blit AddHalfRowOp", "pixman ADD composite", 1.0});
    comparisons().push_back(
        {"add half", "blit AddHalfRowOp", "pixman OVER composite, mask 50%", 1.0});
    comparisons().push_back({"add half", "blit AddHalfRowOp", "memcpy", 0.5});

    // The other row operations, each within 2x of a memcpy of the bytes it writes.
    const auto add_row_op = [&](const char* operation, std::string name,
                                std::shared_ptr<const RowOp> op) {
        // The closure copies the shared pointer, so the operation lives as long as the registered
        // benchmark, well past the end of this helper. The source is the keyed picture for all of
        // these operations.
        runs.add(name, [=, &p] {
            blit(destination, 0, 0, width, height, p.keyed.get(), 0, 0, whole, *op);
        });
        comparisons().push_back({operation, name, "memcpy", 0.5});
    };
    add_row_op("add quarter", "blit AddQuarterRowOp", std::make_shared<AddQuarterRowOp>());
    add_row_op("add 3/4", "blit AddThreeQuartersRowOp", std::make_shared<AddThreeQuartersRowOp>());
    add_row_op("marked only", "blit MarkedOnlyRowOp", std::make_shared<MarkedOnlyRowOp>());
    add_row_op("blend", "blit BlendRowOp(0)", std::make_shared<BlendRowOp>(0));
    // The argument is part of the name because times are looked up by name, and the two blend runs
    // would otherwise be mixed up.
    add_row_op("blend", "blit BlendRowOp(0x1C0)", std::make_shared<BlendRowOp>(0x1C0));
    add_row_op("mark changed", "blit MarkChangedRowOp", std::make_shared<MarkChangedRowOp>());

    // Stretch to double size.
    runs.add("stretch_blit CopyRowOp x2", [=, &p] {
        // The source is 240 x 320, so each of its pixels covers a 2 x 2 block of the destination.
        stretch_blit(destination, 0, 0, width, height, p.half_size.get(), 0, 0, width / 2,
                     height / 2, whole, CopyRowOp());
    });
    runs.add("SDL_BlitScaled", [&p] {
        SDL_Rect to = {0, 0, width, height};
        SDL_BlitScaled(p.sdl_half_size, nullptr, p.sdl_destination, &to);
    });
    runs.add("pixman SRC composite, nearest x2", [&p] {
        pixman_image_composite32(PIXMAN_OP_SRC, p.pixman_half_size, nullptr, p.pixman_destination,
                                 0, 0, 0, 0, 0, 0, width, height);
    });
    comparisons().push_back({"stretch x2", "stretch_blit CopyRowOp x2", "SDL_BlitScaled", 1.0});
    comparisons().push_back(
        {"stretch x2", "stretch_blit CopyRowOp x2", "pixman SRC composite, nearest x2", 1.0});
    comparisons().push_back({"stretch x2", "stretch_blit CopyRowOp x2", "memcpy", 0.5});

    // Stretch by 1.37: no pattern repeats in every few pixels.
    runs.add("stretch_blit CopyRowOp x1.37", [=, &p] {
        stretch_blit(destination, 0, 0, width, height, p.uneven_size.get(), 0, 0, uneven_width,
                     uneven_height, whole, CopyRowOp());
    });
    // Unlike the keyed picture, this source has no squares of key colour painted in. It holds only
    // random pixels, so this run measures the key operation on a picture without transparent runs.
    runs.add("stretch_blit KeyRowOp x1.37", [=, &p] {
        stretch_blit(destination, 0, 0, width, height, p.uneven_size.get(), 0, 0, uneven_width,
                     uneven_height, whole, KeyRowOp());
    });
    runs.add("pixman SRC composite, nearest x1.37", [&p] {
        pixman_image_composite32(PIXMAN_OP_SRC, p.pixman_uneven_size, nullptr, p.pixman_destination,
                                 0, 0, 0, 0, 0, 0, width, height);
    });
    comparisons().push_back({"stretch 1.37", "stretch_blit CopyRowOp x1.37",
                             "pixman SRC composite, nearest x1.37", 1.0});
    comparisons().push_back({"stretch 1.37", "stretch_blit CopyRowOp x1.37", "memcpy", 0.5});
    comparisons().push_back({"stretch 1.37", "stretch_blit KeyRowOp x1.37", "memcpy", 0.5});

    // Dim to half.
    runs.add("fill_rect DimOp(128)",
             [=] { fill_rect(destination, 0, 0, width, height, whole, DimOp(128)); });
    // Black adds nothing, so OVER leaves just the part of the destination that the source's alpha
    // lets through: a channel of 20 ends near 10.
    runs.add("pixman OVER solid 50% black", [&p] {
        pixman_image_composite32(PIXMAN_OP_OVER, p.pixman_half_black, nullptr, p.pixman_destination,
                                 0, 0, 0, 0, 0, 0, width, height);
    });
    runs.add("SDL_BlitSurface black, alpha 128", [&p] {
        SDL_Rect to = {0, 0, width, height};
        SDL_BlitSurface(p.sdl_black, nullptr, p.sdl_destination, &to);
    });
    comparisons().push_back({"dim", "fill_rect DimOp(128)", "pixman OVER solid 50% black", 1.0});
    comparisons().push_back(
        {"dim", "fill_rect DimOp(128)", "SDL_BlitSurface black, alpha 128", 1.0});
    // A goal of 0.0 sets no limit: print_table shows such a line as a reference, without a
    // verdict.
    comparisons().push_back({"dim", "fill_rect DimOp(128)", "memcpy", 0.0});
    // This must come after the last runs.add, since it goes through the list as it stands now, and
    // a benchmark added later would not be registered.
    runs.register_rounds();
}

// The ratios, one line per comparison.
void print_table(const RatioReporter& times) {
    std::printf("480 x 640 RGB565; ratio = baseline time / our time (above 1.0x: faster)\n");
    std::printf("%-12s %-28s %-34s %8s  %s\n", "operation", "ours", "baseline", "ratio", "goal");
    for (const Comparison& c : comparisons()) {
        // A comparison for which the reporter has no ratio is left out of the table, without
        // failing the run.
        const std::optional<double> ratio = times.ratio(c.ours, c.baseline);
        if (!ratio) {
            continue;
        }
        char goal[48] = "(reference)";
        if (c.goal > 0) {
            // The verdict uses the full ratio, while the table prints two decimals: 0.996 against
            // a goal of 1.0 shows as 1.00x and still reads NOT MET.
            std::snprintf(goal, sizeof goal, ">= %.1fx %s", c.goal,
                          *ratio >= c.goal ? "met" : "NOT MET");
        }
        std::printf("%-12s %-28s %-34s %7.2fx  %s\n", c.operation.c_str(), c.ours.c_str(),
                    c.baseline.c_str(), *ratio, goal);
    }
    std::printf("(50 labels through draw_text: see text_bench)\n");
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
