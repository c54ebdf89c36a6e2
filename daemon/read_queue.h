// The read end of a point-to-point message queue. Subclasses say how a message becomes a code.
#pragma once

#include "ce/kernel/msg_queue.h"
#include "ce/kernel/win_types.h"
#include "platform/queue_handle.h"

#include <memory>
#include <string>

class ReadQueue {
public:
    explicit ReadQueue(std::u16string name);
    virtual ~ReadQueue();
    ReadQueue(const ReadQueue&) = delete;
    ReadQueue& operator=(const ReadQueue&) = delete;

    // Opens the read end; a handle from an earlier call is closed.
    bool create();
    // One message as a code; 0 for nothing.
    virtual int read_message() = 0;

    // The open read end, to wait on; null before a successful create.
    HANDLE handle() const { return queue_ && queue_->is_valid() ? queue_->get() : nullptr; }

private:
    std::unique_ptr<QueueHandle> queue_;
    std::u16string name_;
    MSGQUEUEOPTIONS options_{};
};
