#include "platform/queue_handle.h"

#include "ce/core/msg_queue.h"

QueueHandle::~QueueHandle() {
    if (is_valid()) {
        CloseMsgQueue(handle_);
    }
}
