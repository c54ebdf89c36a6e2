// Power notifications: a read end of a message queue can ask to receive the device's power
// broadcasts. Each broadcast is one POWER_BROADCAST record written into every queue that asked
// for its kind and has a read end open; `ce-device power` announces the device's power states.
#pragma once

#include "ce/kernel/win_types.h"

#include <string_view>

// Kinds of broadcast, for RequestPowerNotifications.
inline constexpr DWORD PBT_TRANSITION = 0x00000001;
inline constexpr DWORD PBT_RESUME = 0x00000002;
inline constexpr DWORD PBT_POWERSTATUSCHANGE = 0x00000004;
inline constexpr DWORD PBT_POWERINFOCHANGE = 0x00000008;
inline constexpr DWORD POWER_NOTIFY_ALL = 0xFFFFFFFF;

// Flags of a power state, in POWER_BROADCAST::Flags of a transition.
inline constexpr DWORD POWER_STATE_ON = 0x00010000;
inline constexpr DWORD POWER_STATE_SUSPEND = 0x00200000;
inline constexpr DWORD POWER_STATE_UNATTENDED = 0x00400000;

// The record as it lies in the queue: three 32-bit fields, then the state's name in UTF-16 with a
// terminating zero; Length counts the name's bytes with the zero. A message holds it unaligned.
struct POWER_BROADCAST {
    DWORD Message;
    DWORD Flags;
    DWORD Length;
    WCHAR SystemPowerState[1];
};

// Registers the read end `queue` for the broadcasts whose kinds are in `flags`. Null on failure
// (ERROR_INVALID_HANDLE for a handle that is not a read end of a queue). The registration lasts
// until StopPowerNotifications or the end of the process.
HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags);

// Ends a registration; ERROR_SUCCESS, or ERROR_INVALID_HANDLE for a handle that is none.
DWORD StopPowerNotifications(HANDLE notifications);

namespace ce {

struct PowerBroadcastResult {
    int delivered = 0; // queues that received the record
    // Registered queues with a reader that did not take it: full, or made for shorter messages.
    int failed = 0;
};

// What the power manager does on a transition into a state: a PBT_TRANSITION record with
// `state_flags` and `state_name` into every registered queue that has a read end, each queue
// once, without waiting for room.
PowerBroadcastResult broadcast_power_transition(DWORD state_flags, std::u16string_view state_name);

} // namespace ce
