// The write end of a point-to-point message queue, for one-byte messages. Each use opens the
// queue by name, writes one message and lets go again:
//     WriteQueue queue(name); if (queue.create()) queue.write_message(code);
// A write fails while nobody holds the queue's read end, and after waiting a second while the
// queue is full; the message is then lost.
#pragma once

#include "ce/kernel/msg_queue.h"
#include "ce/kernel/win_types.h"
#include "platform/queue_handle.h"

#include <memory>
#include <string>

class WriteQueue {
public:
    explicit WriteQueue(std::u16string name);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Opens the write end; a handle from an earlier call is closed first.
    bool create();
    // Writes the one-byte message `code`; false without a successful create. After a failure
    // GetLastError tells why: ERROR_PIPE_NOT_CONNECTED while nobody reads, ERROR_TIMEOUT when the
    // queue stayed full.
    bool write_message(BYTE code);

private:
    std::unique_ptr<QueueHandle> queue_;
    MSGQUEUEOPTIONS options_{};
    std::u16string name_;
};
