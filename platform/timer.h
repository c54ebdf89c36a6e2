// A one-shot timer that reports to a Callback when it fires; starting it again restarts it.
#pragma once

#include "ce/kernel/win_types.h"
#include "platform/active_object.h"

#include <memory>

class Callback;
class Timer;

// The active object of a Timer: armed in the scheduler's timer list until its due tick.
class TimerActive : public CActive {
public:
    explicit TimerActive(Timer& owner)
        : owner_(owner) {}

    void start(double seconds);
    DWORD due() const { return due_; }

protected:
    void RunL() override;
    void DoCancel() override;

private:
    Timer& owner_;
    DWORD due_ = 0;
};

class Timer {
public:
    explicit Timer(Callback& listener);
    // A callback that is due but has not run yet never runs.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(double seconds);
    void cancel();

private:
    friend class TimerActive;

    std::unique_ptr<TimerActive> active_;
    Callback& listener_;
};
