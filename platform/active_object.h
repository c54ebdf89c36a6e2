// An active object: marked active when it starts something, completed (notified) from any thread
// when that is done, and run later on the user-interface thread by the process's scheduler.
#pragma once

#include <atomic>

class CActiveScheduler;

class CActive {
public:
    CActive();
    // Destroying an object that is still active ends the process.
    virtual ~CActive();
    CActive(const CActive&) = delete;
    CActive& operator=(const CActive&) = delete;

    void set_active();
    // Callable from any thread. A second completion of one activation is dropped: while the first
    // waits for its RunL, and after cancel took the first.
    void notify();
    // Waits until the object's completion arrived and drops it, so that its RunL does not run.
    void cancel();

    bool is_active() const { return active_.load(); }
    int id() const { return id_; }

protected:
    virtual void RunL() = 0;
    // Must lead to the object's notify, at once or later from another thread.
    virtual void DoCancel() = 0;

private:
    friend class CActiveScheduler;

    std::atomic<bool> active_{false};
    // The last activation ended by cancel; a completion that still comes for it is dropped.
    // Guarded by the scheduler's lock.
    bool cancelled_ = false;
    int id_;
};
