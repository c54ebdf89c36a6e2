// The daemon's read end of the lock queue, also registered for all power notifications: a
// one-byte message reads as its code, a power broadcast as MESSAGE_RUNLOCKUP (suspend) or
// MESSAGE_RUNLOCK (unattended), anything else as 0.
#pragma once

#include "ce/kernel/win_types.h"
#include "daemon/read_queue.h"

#include <memory>
#include <string>

class PowerReadQueue : public ReadQueue {
public:
    explicit PowerReadQueue(std::u16string name);
    ~PowerReadQueue() override;

    // Opens the read end and asks for power notifications on it.
    bool create();
    // Waits up to a second for one message.
    int read_message() override;

private:
    // An owned registration for power notifications, stopped when the owner lets go of it.
    class Notifications {
    public:
        explicit Notifications(HANDLE handle)
            : handle_(handle) {}
        ~Notifications();
        Notifications(const Notifications&) = delete;
        Notifications& operator=(const Notifications&) = delete;
        bool is_valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

    private:
        HANDLE handle_;
    };

    std::unique_ptr<Notifications> notifications_;
};
