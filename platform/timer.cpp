/*
 * Turns a delay in seconds into a due tick and leaves the waiting to the active scheduler. Both
 * starting and DoCancel set the due tick first and then have the scheduler service its timers.
 * RunL passes the event on to the listener of the owning Timer.
 */
#include "platform/timer.h"

#include "ce/locale/time.h"
#include "platform/active_scheduler.h"
#include "platform/callback.h"

#include <limits>

namespace {

// Milliseconds from seconds, rounded, kept within what a signed tick difference can express.
LONG delay_ms(double seconds) {
    // The added half makes the truncating cast round: 0.0126 s gives 13.1 and so 13 ms.
    const double ms = seconds * 1000.0 + 0.5;
    // Written as a negation so that NaN also ends up as 0.
    if (!(ms > 0.0)) {
        return 0;
    }
    if (ms >= static_cast<double>(std::numeric_limits<LONG>::max())) {
        return std::numeric_limits<LONG>::max();
    }
    return static_cast<LONG>(ms);
}

} // namespace

void TimerActive::start(double seconds) {
    cancel();
    // The unsigned sum may wrap around, just as the tick count does.
    due_ = GetTickCount() + static_cast<DWORD>(delay_ms(seconds));
    set_active();
    CActiveScheduler* scheduler = CActiveScheduler::instance();
    scheduler->arm_timer(*this);
    scheduler->service_timers();
}

void TimerActive::RunL() {
    owner_.listener_.invoke(&owner_, nullptr);
}

void TimerActive::DoCancel() {
    due_ = GetTickCount();
    CActiveScheduler::instance()->service_timers();
}

Timer::Timer(Callback& listener)
    : active_(std::make_unique<TimerActive>(*this))
    , listener_(listener) {}

Timer::~Timer() {
    active_->cancel();
}

void Timer::start(double seconds) {
    active_->start(seconds);
}

void Timer::cancel() {
    active_->cancel();
}
