// A small RGBA drawing surface for the skin's art: shapes filled with flat colours or gradients,
// sampled 4 x 4 times a pixel so that their edges are smooth.
//
// The skin's pictures become RGB565 with one key colour for "transparent", so edges cannot stay
// half transparent. Art that floats over something (an icon over the wallpaper) is therefore
// flattened over a matte, the colour it will mostly stand on: a half-covered edge pixel becomes
// half art, half matte and opaque, and only pixels that are mostly empty become transparent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace skinart {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A shape answers whether a point (in canvas pixels) lies inside it.
using Shape = std::function<bool(double x, double y)>;
// A paint gives the colour at a point.
using Paint = std::function<Rgb(double x, double y)>;

Paint solid(Rgb colour);
// From `top` at y0 to `bottom` at y1, held beyond both.
Paint vertical(double y0, Rgb top, double y1, Rgb bottom);
// From `inner` at the centre to `outer` at the radius, held beyond it.
Paint radial(double cx, double cy, double radius, Rgb inner, Rgb outer);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the shape over what is there, with the paint's colour at the given opacity.
    void fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
    void fill(const Shape& shape, Rgb colour, double opacity = 1.0) {
        fill(shape, solid(colour), opacity);
    }
    // Lays another canvas over this one with its top left corner at (x, y).
    void paste(const Canvas& other, int x, int y);

    // Opaque where anything was drawn, transparent elsewhere (the shape of the mark image).
    Canvas coverage_mask(double threshold = 0.5) const;

    // The canvas flattened over the matte: every pixel covered at least by `keep` becomes
    // opaque, its colour mixed with the matte by its coverage; the others become empty.
    Canvas flattened(Rgb matte, double keep = 0.4) const;

    // Writes the canvas as an RGBA PNG: pixels covered at least half are opaque (flatten art
    // with soft edges first), the others transparent. The skin keeps five bits of each channel;
    // with `dither` the colours are spread over the neighbouring steps in an ordered pattern, so
    // that a wide, slow gradient shows no bands.
    bool save(const std::filesystem::path& file, bool dither = false) const;

private:
    struct Pixel {
        double r = 0, g = 0, b = 0, a = 0; // premultiplied
    };
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

} // namespace skinart
