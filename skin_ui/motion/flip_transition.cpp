#include "skin_ui/motion/flip_transition.h"

#include "ce/display/surface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

// A horizontal edge of the card on the screen.
struct ScreenEdge {
    double left = 0.0;
    double right = 0.0;
    double y = 0.0;
    double v_over_z = 0.0; // the picture's vertical coordinate over depth
    double inverse_z = 0.0;
};

// Doubles are cut to a range that converts safely; the card may project far off screen.
int truncate(double value) {
    constexpr double limit = 1 << 30;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

std::int64_t truncate_fixed(double value) {
    constexpr double limit = static_cast<double>(std::int64_t{1} << 50);
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

// row[x + shift] for x in [first, last) from source[column >> 10], the column advancing by step.
// Spans that stay inside the picture (nearly all) take the copy's stepped loop; rounding at the
// card's edges may reach one column past it, which is clamped.
void copy_columns(std::uint16_t* row, int shift, int first, int last, const std::uint16_t* source,
                  int source_width, std::int64_t column, std::int64_t step) {
    if (first >= last) {
        return;
    }
    const std::int64_t end = column + step * (last - 1 - first);
    const std::int64_t limit = std::int64_t{source_width} << 10;
    if (column >= 0 && end >= 0 && column < limit && end < limit && step >= 0 && step < limit &&
        limit <= INT32_MAX / 2) {
        std::uint16_t* destination = row + (first + shift);
        plain_copy().copy_row_stepped(destination, destination + (last - first), source,
                                      static_cast<std::int32_t>(column),
                                      static_cast<std::int32_t>(step), 0);
        return;
    }
    for (int x = first; x < last; ++x) {
        row[x + shift] = source[std::clamp<std::int64_t>(column >> 10, 0, source_width - 1)];
        column += step;
    }
}

} // namespace

FlipTransition::FlipTransition()
    : Transition(0.5) {}

std::unique_ptr<Transition> FlipTransition::clone() const {
    return std::make_unique<FlipTransition>();
}

void FlipTransition::start(RenderSurface* from, int direction, RenderSurface* to) {
    Transition::start(from, direction, to);
    const Point size = to_size();
    width_ = size.x;
    height_ = size.y;
    const int half_width = width_ / 2;
    const int half_height = height_ / 2;
    back_ = direction < 0;
    drawable_ = half_height > 0;
    if (!drawable_) {
        faces_[0] = faces_[1] = Face{};
        return;
    }
    const double unit = half_height;
    const RenderSurface* pictures[2] = {&from_, &to_};
    for (int i = 0; i < 2; ++i) {
        const Point picture = pictures[i]->surface_size();
        const double top = (picture.y / 2 - half_height) / unit;
        faces_[i].left = {-half_width / unit, top, 2.0};
        faces_[i].right = {(picture.x - half_width) / unit, top, 2.0};
        faces_[i].half_height = picture.y * 0.5 / unit;
    }
}

void FlipTransition::draw(SurfaceView view, Point offset) {
    ce::Surface* target = view.surface();
    if (!drawable_ || target == nullptr) {
        return;
    }
    const double p = progress_;
    const auto mix = [p](double a, double b) { return (1.0 - p) * a + p * b; };
    const Vector left{mix(faces_[0].left.x, faces_[1].left.x),
                      mix(faces_[0].left.y, faces_[1].left.y),
                      mix(faces_[0].left.z, faces_[1].left.z)};
    const Vector right{mix(faces_[0].right.x, faces_[1].right.x),
                       mix(faces_[0].right.y, faces_[1].right.y),
                       mix(faces_[0].right.z, faces_[1].right.z)};
    const double a = mix(faces_[0].half_height, faces_[1].half_height);
    const double t = p * std::numbers::pi;
    const Vector r{0.0, a * std::cos(t), a * std::sin(t)};

    const double w = width_;
    const double h = height_;
    // The edge from left + sign r to right + sign r; v is 0 on the first edge, 1 on the second.
    const auto project = [&](double sign, double v, ScreenEdge& edge) {
        const double y = left.y + sign * r.y;
        const double z = left.z + sign * r.z;
        if (z <= 0.0) {
            return false; // behind the viewer
        }
        edge.left = w * 0.5 + h * (left.x + sign * r.x) / z;
        edge.right = w * 0.5 + h * (right.x + sign * r.x) / z;
        edge.y = h * 0.5 + h * y / z;
        edge.v_over_z = v / z;
        edge.inverse_z = 1.0 / z;
        return true;
    };
    ScreenEdge upper;
    ScreenEdge lower;
    if (!project(-1.0, 0.0, upper) || !project(1.0, 1.0, lower)) {
        return;
    }
    back_ = !(lower.y > upper.y);
    if (back_) {
        std::swap(upper, lower);
    }
    const RenderSurface& face = back_ ? to_ : from_;
    const ce::Surface* picture = face.surface();
    if (picture == nullptr || picture->width() == 0 || picture->height() == 0 ||
        !(upper.y < lower.y)) {
        return;
    }
    const int picture_width = picture->width();
    const int picture_height = picture->height();

    const double dy = lower.y - upper.y;
    const double left_step = (lower.left - upper.left) / dy;
    const double right_step = (lower.right - upper.right) / dy;
    const double v_step = (lower.v_over_z - upper.v_over_z) / dy;
    const double inverse_z_step = (lower.inverse_z - upper.inverse_z) / dy;
    double left_x = upper.left;
    double right_x = upper.right;
    double v_over_z = upper.v_over_z;
    double inverse_z = upper.inverse_z;

    // Rows and columns of the card that the view's clip and the picture's place both allow.
    const ClipRect clip = view.clip();
    const int first_row = std::max(0, clip.top - offset.y);
    const int end_row = std::min(height_, clip.bottom - offset.y);
    const int first_column = std::max(0, clip.left - offset.x);
    const int end_column = std::min(width_, clip.right - offset.x);

    double y = upper.y;
    // A card reaching far above its place (a "from" picture much taller than the "to" one)
    // starts at the first row that can be drawn. Rows are skipped only above the place, never for
    // the view's clip, so that a clipped view shows exactly its part of the whole picture.
    if (y < -1.0) {
        const double skipped = std::floor(-y) - 1.0;
        y += skipped;
        left_x += left_step * skipped;
        right_x += right_step * skipped;
        v_over_z += v_step * skipped;
        inverse_z += inverse_z_step * skipped;
    }
    for (; y < lower.y; y += 1.0) {
        const int row = truncate(y);
        if (row >= end_row) {
            break; // rows only grow from here
        }
        if (row >= first_row && right_x != left_x) {
            double v = v_over_z / inverse_z;
            if (back_) {
                v = 1.0 - v;
            }
            const double du = 1.0 / (right_x - left_x);
            int xl = truncate(left_x);
            int xr = std::min(truncate(right_x), width_);
            double u0 = 0.0;
            if (xl < 0) {
                u0 = -xl * du;
                xl = 0;
            }
            if (xl < xr) {
                const int picture_row =
                    std::clamp(truncate(picture_height * v), 0, picture_height - 1);
                std::int64_t column = truncate_fixed(picture_width * u0 * 1024.0);
                const std::int64_t column_step = truncate_fixed(picture_width * du * 1024.0);
                const int from_x = std::max(xl, first_column);
                const int to_x = std::min(xr, end_column);
                if (from_x < to_x) {
                    // Only columns of this row are skipped, so the product stays small.
                    column += column_step * (from_x - xl);
                }
                const std::uint16_t* source = picture->row(picture_row);
                copy_columns(target->row(row + offset.y), offset.x, from_x, to_x, source,
                             picture_width, column, column_step);
            }
        }
        left_x += left_step;
        right_x += right_step;
        v_over_z += v_step;
        inverse_z += inverse_z_step;
    }
}
