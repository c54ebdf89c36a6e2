#include "tools/skinart/canvas.h"

#include "ce/gdi/png_file.h"

#include <algorithm>
#include <cmath>

namespace skinart {

namespace {

constexpr int samples = 4;

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint8_t byte_of(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

} // namespace

Paint solid(Rgb colour) {
    return [colour](double, double) { return colour; };
}

Paint vertical(double y0, Rgb top, double y1, Rgb bottom) {
    return [=](double, double y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint radial(double cx, double cy, double radius, Rgb inner, Rgb outer) {
    return
        [=](double x, double y) { return mix(inner, outer, std::hypot(x - cx, y - cy) / radius); };
}

Canvas::Canvas(int width, int height)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * height) {}

void Canvas::fill(const Shape& shape, const Paint& paint, double opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    inside += shape(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples) ? 1 : 0;
                }
            }
            if (inside == 0) {
                continue;
            }
            const double a = opacity * inside / (samples * samples);
            const Rgb c = paint(x + 0.5, y + 0.5);
            Pixel& p = at(x, y);
            p.r = c.r * a + p.r * (1 - a);
            p.g = c.g * a + p.g * (1 - a);
            p.b = c.b * a + p.b * (1 - a);
            p.a = a + p.a * (1 - a);
        }
    }
}

void Canvas::paste(const Canvas& other, int x, int y) {
    for (int oy = 0; oy < other.height_; ++oy) {
        for (int ox = 0; ox < other.width_; ++ox) {
            const int tx = x + ox;
            const int ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const Pixel& s = other.at(ox, oy);
            Pixel& d = at(tx, ty);
            d.r = s.r + d.r * (1 - s.a);
            d.g = s.g + d.g * (1 - s.a);
            d.b = s.b + d.b * (1 - s.a);
            d.a = s.a + d.a * (1 - s.a);
        }
    }
}

Canvas Canvas::coverage_mask(double threshold) const {
    Canvas mask(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        if (pixels_[i].a >= threshold) {
            mask.pixels_[i] = Pixel{255, 255, 255, 1};
        }
    }
    return mask;
}

Canvas Canvas::flattened(Rgb matte, double keep) const {
    Canvas flat(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        if (p.a >= keep) {
            flat.pixels_[i] = Pixel{p.r + matte.r * (1 - p.a), p.g + matte.g * (1 - p.a),
                                    p.b + matte.b * (1 - p.a), 1};
        }
    }
    return flat;
}

bool Canvas::save(const std::filesystem::path& file, bool dither) const {
    static constexpr int bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // One step of five bits, in 8-bit units.
    constexpr double step = 8;
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = at(x, y);
            std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * width_ + x) * 4];
            if (p.a < 0.5) {
                continue; // transparent black
            }
            // The skin truncates to the top bits: offsets over one whole step keep the mean.
            const double offset = dither ? (bayer[y % 4][x % 4] + 0.5) / 16 * step : 0;
            out[0] = byte_of(p.r / p.a + offset);
            out[1] = byte_of(p.g / p.a + offset);
            out[2] = byte_of(p.b / p.a + offset);
            out[3] = 255;
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return ce::write_png_file(file, width_, height_, 4, bytes.data());
}

} // namespace skinart
