// Turns the pen events of one press into a hold time and a pen velocity, for the taps, drags,
// long presses and flings of lists and icon pages.
//
// A press is the centre of a slop of 10 pixels: moves inside it are ignored until one leaves it,
// which ends the hold and makes the press a drag. Velocity is measured from the oldest sample kept
// (at most 250 ms and 25 samples back) to the newest, and is 0 over spans under 50 ms.
#pragma once

#include "platform/point.h"
#include "skin_ui/app/input_events.h"

#include <cstdint>
#include <deque>

class VelocityTracker {
public:
    // Pen down and pen up. A release without a position (the capture was lost) ends the press but
    // is not a sample: its (0, 0) would read as a fling.
    void on_pointer(const PointerEvent& event);
    // Pen moves.
    void add_sample(const PointerEvent& event);
    // Advances the hold time while the pen is held inside the slop.
    void tick(double dt);

    // The newest sample less the one before it; (0, 0) with fewer than two.
    Point last_delta() const;
    // The newest sample; (0, 0) with none.
    Point last_sample() const;

    // Pixels per second, positive toward smaller coordinates (left, up).
    double velocity_x = 0.0;
    double velocity_y = 0.0;
    // Seconds held inside the slop since the press; -1.0 once the pen left it, and before the
    // first press.
    double hold_time = -1.0;
    // The last press; its position is the centre of the slop.
    PointerEvent press;
    bool pressed = false;

private:
    struct Sample {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t time; // ms
    };

    std::deque<Sample> samples_; // oldest first
};
