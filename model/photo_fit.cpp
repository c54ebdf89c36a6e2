#include "model/photo_fit.h"

namespace {

// a x b / c in double precision, truncated; anything beyond the largest side counts as just
// beyond it, so that the conversion cannot overflow.
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
    const double value = static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c);
    if (value > static_cast<double>(max_photo_side)) {
        return max_photo_side + 1;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

std::optional<PhotoFit> fit_photo(std::int64_t image_width, std::int64_t image_height,
                                  int box_width, int box_height) {
    const std::int64_t W = image_width;
    const std::int64_t H = image_height;
    const std::int64_t w = box_width;
    const std::int64_t h = box_height;
    if (W < 1 || H < 1 || w < 1 || h < 1) {
        return std::nullopt;
    }

    PhotoFit fit;
    if (W < w && H < h) {
        fit.width = W;
        fit.height = H;
        fit.x = (w - W) / 2;
        fit.y = (h - H) / 2;
    } else {
        // The shape of the picture once one side reaches the box decides how it is fitted.
        std::int64_t shape_width = W;
        std::int64_t shape_height = H;
        if (W < w) {
            shape_width = w;
            shape_height = scaled(w, H, W);
        } else if (H < h) {
            shape_width = scaled(h, W, H);
            shape_height = h;
        }
        if (shape_width > shape_height) {
            fit.width = scaled(h, W, H);
            fit.height = h;
            fit.x = (w - fit.width) / 2;
        } else {
            fit.width = w;
            fit.height = scaled(w, H, W);
        }
    }
    if (fit.width < 1 || fit.height < 1 || fit.width > max_photo_side ||
        fit.height > max_photo_side) {
        return std::nullopt;
    }
    return fit;
}
