#include "platform/write_queue.h"

#include "ce/kernel/last_error.h"
#include "platform/log.h"

#include <utility>

namespace {

// The bounds every end of the lock queue agrees on.
constexpr DWORD queue_max_messages = 10;
constexpr DWORD queue_max_message = 274;
constexpr DWORD write_timeout_ms = 1000;

} // namespace

WriteQueue::WriteQueue(std::u16string name)
    : name_(std::move(name)) {}

WriteQueue::~WriteQueue() = default;

bool WriteQueue::create() {
    get_log() << u"create write_queue begin\n";
    options_.dwSize = sizeof(MSGQUEUEOPTIONS);
    options_.dwFlags = 0;
    options_.dwMaxMessages = queue_max_messages;
    options_.cbMaxMessage = queue_max_message;
    options_.bReadAccess = FALSE;
    // Replacing the cell closes the handle of an earlier call.
    queue_ = std::make_unique<QueueHandle>(CreateMsgQueue(name_.c_str(), &options_));
    if (queue_->is_valid()) {
        get_log() << u"create write_queue end true\n";
        return true;
    }
    get_log() << u"create write_queue end false CreateMsgQueue\n";
    return false;
}

bool WriteQueue::write_message(BYTE code) {
    get_log() << u"write_message begin " << static_cast<int>(code) << u"\n";
    BYTE message = code;
    if (queue_ && queue_->is_valid() &&
        WriteMsgQueue(queue_->get(), &message, sizeof message, write_timeout_ms, 0)) {
        get_log() << u"write_message end true\n";
        return true;
    }
    const DWORD error = queue_ && queue_->is_valid() ? GetLastError() : ERROR_INVALID_HANDLE;
    get_log() << u"write_message end false WriteMsgQueue\n";
    // The caller learns from it whether nobody reads or the reader is behind.
    SetLastError(error);
    return false;
}
