// A worker thread: a subclass puts its work into `run`, which polls `stop_requested`. The owner
// starts it, asks it to stop and joins it; a thread that still runs must be joined before the
// object goes.
#pragma once

#include "ce/kernel/win_types.h"

#include <atomic>

class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False while a thread started earlier has not been joined; else clears the stop flag and
    // starts `run` on a new thread, joined to COM as multithreaded. True when the thread runs.
    bool start();
    // Waits for the end of the thread, however long it takes; nothing when none was started.
    void join();
    void request_stop();
    bool stop_requested() const;

protected:
    virtual void run() = 0;

private:
    static DWORD thread_entry(LPVOID self);

    HANDLE handle_ = nullptr;
    DWORD thread_id_ = 0;
    std::atomic<int> stop_flag_{0};
};
