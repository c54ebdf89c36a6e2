#include "daemon/read_queue.h"

#include "platform/log.h"

#include <utility>

namespace {

// The bounds every end of the lock queue agrees on.
constexpr DWORD queue_max_messages = 10;
constexpr DWORD queue_max_message = 274;

} // namespace

ReadQueue::ReadQueue(std::u16string name)
    : name_(std::move(name)) {}

ReadQueue::~ReadQueue() = default;

bool ReadQueue::create() {
    get_log() << u"create read_queue begin\n";
    options_.dwSize = sizeof(MSGQUEUEOPTIONS);
    options_.dwFlags = 0;
    options_.dwMaxMessages = queue_max_messages;
    options_.cbMaxMessage = queue_max_message;
    options_.bReadAccess = TRUE;
    // Replacing the cell closes the handle of an earlier call.
    queue_ = std::make_unique<QueueHandle>(CreateMsgQueue(name_.c_str(), &options_));
    if (queue_->is_valid()) {
        get_log() << u"create read_queue end true\n";
        return true;
    }
    get_log() << u"create read_queue end false CreateMsgQueue\n";
    return false;
}
