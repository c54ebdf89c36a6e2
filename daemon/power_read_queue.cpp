#include "daemon/power_read_queue.h"

#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power.h"
#include "platform/queue_message.h"
#include "platform/log.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

constexpr DWORD read_buffer_size = 536;
constexpr DWORD read_timeout_ms = 1000;
// A power broadcast is at least its three fields and one name unit, padded.
constexpr DWORD broadcast_min_size = 16;

} // namespace

PowerReadQueue::Notifications::~Notifications() {
    if (is_valid()) {
        StopPowerNotifications(handle_);
    }
}

PowerReadQueue::PowerReadQueue(std::u16string name)
    : ReadQueue(std::move(name)) {}

PowerReadQueue::~PowerReadQueue() = default;

bool PowerReadQueue::create() {
    if (!ReadQueue::create()) {
        return false;
    }
    // Replacing the cell stops the registration of an earlier call.
    notifications_ =
        std::make_unique<Notifications>(RequestPowerNotifications(handle(), POWER_NOTIFY_ALL));
    if (notifications_->is_valid()) {
        return true;
    }
    get_log() << u"create read_queue end false RequestPowerNotifications\n";
    return false;
}

int PowerReadQueue::read_message() {
    std::array<BYTE, read_buffer_size> buffer{};
    DWORD size = 0;
    DWORD flags = 0;
    if (!handle() ||
        !ReadMsgQueue(handle(), buffer.data(), read_buffer_size, &size, read_timeout_ms, &flags)) {
        return 0;
    }
    if (size == 1) {
        return buffer[0];
    }
    if (size < broadcast_min_size) {
        return 0;
    }
    // The record's flags, wherever the buffer happens to lie.
    DWORD power_flags = 0;
    std::memcpy(&power_flags, buffer.data() + offsetof(POWER_BROADCAST, Flags), sizeof power_flags);
    if (power_flags & POWER_STATE_SUSPEND) {
        get_log() << u"read_message POWER_STATE_SUSPEND\n";
        return MESSAGE_RUNLOCKUP;
    }
    if (power_flags & POWER_STATE_UNATTENDED) {
        get_log() << u"read_message MESSAGE_RUNLOCK\n";
        return MESSAGE_RUNLOCK;
    }
    return 0;
}
