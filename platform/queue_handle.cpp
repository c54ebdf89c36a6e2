#include "platform/queue_handle.h"

#include "ce/kernel/msg_queue.h"

QueueHandle::~QueueHandle() {
    if (is_valid()) {
        CloseMsgQueue(handle_);
    }
}
