#include "skin_ui/motion/velocity_tracker.h"

#include <cstdlib>

namespace {

constexpr int slop = 10; // pixels either way from the press
constexpr std::size_t max_samples = 25;
constexpr std::uint32_t window_ms = 250;
constexpr std::uint32_t min_span_ms = 50;

// Pixels per second over the span, truncated toward zero as whole pixels per second.
double speed(std::int32_t from, std::int32_t to, std::uint32_t span) {
    const auto distance = static_cast<std::int64_t>(from) - to;
    return static_cast<double>(distance * 1000 / static_cast<std::int64_t>(span));
}

} // namespace

void VelocityTracker::on_pointer(const PointerEvent& event) {
    if (event.pressed) {
        press = event;
        velocity_x = 0.0;
        velocity_y = 0.0;
        hold_time = 0.0;
        samples_.assign(1, Sample{event.x, event.y, event.time});
    } else if (!event.no_position) {
        add_sample(event);
    }
    pressed = event.pressed;
}

void VelocityTracker::add_sample(const PointerEvent& event) {
    if (hold_time != -1.0 && std::abs(event.x - press.x) < slop &&
        std::abs(event.y - press.y) < slop) {
        return;
    }
    hold_time = -1.0;
    samples_.push_back(Sample{event.x, event.y, event.time});
    if (samples_.size() > max_samples) {
        samples_.pop_front();
    }
    // Time stamps wrap at 2^32 ms; the distance is taken in the same modular arithmetic. The
    // newest sample is never dropped (its distance is 0).
    while (event.time - samples_.front().time > window_ms) {
        samples_.pop_front();
    }
    const Sample& oldest = samples_.front();
    const std::uint32_t span = event.time - oldest.time;
    if (span < min_span_ms) {
        velocity_x = 0.0;
        velocity_y = 0.0;
        return;
    }
    velocity_x = speed(oldest.x, event.x, span);
    velocity_y = speed(oldest.y, event.y, span);
}

void VelocityTracker::tick(double dt) {
    if (pressed && hold_time >= 0.0) {
        hold_time += dt;
    }
}

Point VelocityTracker::last_delta() const {
    if (samples_.size() < 2) {
        return {0, 0};
    }
    const Sample& newest = samples_.back();
    const Sample& before = samples_[samples_.size() - 2];
    return {newest.x - before.x, newest.y - before.y};
}

Point VelocityTracker::last_sample() const {
    if (samples_.empty()) {
        return {0, 0};
    }
    return {samples_.back().x, samples_.back().y};
}
