#include "skin_ui/app/stopwatch.h"

#include "ce/locale/time.h"

namespace {

double now() {
    return static_cast<double>(GetTickCount());
}

// The tick count wraps at 2^32 milliseconds: the distance is taken in the same modular
// arithmetic, so that a measurement across the wrap stays right.
double seconds_between(DWORD start, DWORD end) {
    return static_cast<DWORD>(end - start) * 0.001;
}

} // namespace

Stopwatch::Stopwatch() {
    start();
}

void Stopwatch::start() {
    start_ = now();
}

double Stopwatch::restart() {
    start();
    return start_;
}

double Stopwatch::elapsed() const {
    return seconds_between(static_cast<DWORD>(start_), GetTickCount());
}

double Stopwatch::elapsed_restart() {
    const auto started = static_cast<DWORD>(start_);
    const DWORD ticks = GetTickCount();
    start_ = static_cast<double>(ticks);
    return seconds_between(started, ticks);
}
