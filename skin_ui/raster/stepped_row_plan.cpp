#include "skin_ui/raster/stepped_row_plan.h"

#include <algorithm>

namespace {

constexpr int round_pixels = 16;
constexpr int half_pixels = round_pixels / 2;

} // namespace

SteppedRowPlan::SteppedRowPlan(std::int32_t position, std::int32_t step, std::ptrdiff_t count)
    : position_(position)
    , step_(step)
    , count_(count) {
    const std::int64_t end = position + std::int64_t{step} * (count - 1);
    lowest_ = std::min<std::int64_t>(position, end) >> 10;
    highest_ = std::max<std::int64_t>(position, end) >> 10;
    has_rounds_ = position >= 0 && step >= 0 && step <= 1024 && count >= 2 * round_pixels &&
                  highest_ >= half_pixels - 1;
}

SteppedRowPlan::Rounds SteppedRowPlan::make_rounds(std::ptrdiff_t head) const {
    Rounds made;
    made.head = head;
    const std::ptrdiff_t count = (count_ - head) / round_pixels;
    made.rounds.reserve(static_cast<std::size_t>(count));
    for (std::ptrdiff_t r = 0; r < count; ++r) {
        made.rounds.push_back(make_round(head + r * round_pixels));
    }
    made.tail = count_ - head - count * round_pixels;
    if (head > 0) {
        made.first = make_round(0);
    }
    if (made.tail > 0) {
        made.last = make_round(count_ - round_pixels);
    }
    return made;
}

// Each half's window starts at its first pixel's source pixel, or earlier where that would reach
// past the last source pixel the row reads: a step of at most one pixel keeps the half's eight
// within eight from its first, and all of them at or before the last.
SteppedRowPlan::Round SteppedRowPlan::make_round(std::ptrdiff_t first) const {
    const auto source_pixel = [&](std::ptrdiff_t pixel) {
        return (position_ + std::int64_t{step_} * pixel) >> 10;
    };
    Round round;
    for (int half = 0; half < 2; ++half) {
        const std::ptrdiff_t start = first + half * half_pixels;
        const std::int64_t window =
            std::min<std::int64_t>(source_pixel(start), highest_ - (half_pixels - 1));
        round.windows[half] = static_cast<std::int32_t>(window);
        for (int lane = 0; lane < half_pixels; ++lane) {
            const auto pick = static_cast<int>(source_pixel(start + lane) - window);
            round.picks[half * round_pixels + 2 * lane] = static_cast<std::uint8_t>(2 * pick);
            round.picks[half * round_pixels + 2 * lane + 1] =
                static_cast<std::uint8_t>(2 * pick + 1);
        }
    }
    return round;
}
