// Point-to-point message queues: named queues shared by the processes of one user on one device.
//
// A handle is a read end or a write end, chosen when it is opened. A queue lives while any handle
// on it is open, in any process; the first handle opened after all were closed finds it empty.
// A write fails with ERROR_PIPE_NOT_CONNECTED while no read end is open anywhere (unless the
// writer opened with MSGQUEUE_ALLOW_BROKEN), so a writer learns whether anybody listens. A read
// end goes with its process. Read handles are signalled while messages wait, write handles while
// the queue has room; both can be waited on with WaitForSingleObject and WaitForMultipleObjects.
//
// Only processes of the same user reach a queue: its host queue is made with mode 0600, its lock
// file lies in the private runtime folder, its host name carries a key kept there that no other
// user can read (so none can claim the name first), and a queue found open is refused unless this
// user owns it and nobody else may open it. A read end that opens while no other is open finds
// the queue empty, even when writers kept it alive meanwhile.
#pragma once

#include "ce/kernel/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr DWORD MSGQUEUE_NOPRECOMMIT = 0x00000001;
inline constexpr DWORD MSGQUEUE_ALLOW_BROKEN = 0x00000002;

// Flag of a message: an alert message is read before all ordinary ones.
inline constexpr DWORD MSGQUEUE_MSGALERT = 0x00000001;

struct MSGQUEUEOPTIONS {
    DWORD dwSize;        // sizeof(MSGQUEUEOPTIONS), 20
    DWORD dwFlags;       // MSGQUEUE_NOPRECOMMIT, MSGQUEUE_ALLOW_BROKEN
    DWORD dwMaxMessages; // messages that may wait at once; 0: as many as the host allows
    DWORD cbMaxMessage;  // bytes in one message
    BOOL bReadAccess;    // TRUE: a read end; FALSE: a write end
};
using LPMSGQUEUEOPTIONS = MSGQUEUEOPTIONS*;

// Opens an end of the queue called `name` (at most MAX_PATH units; unnamed queues are not
// supported), creating the queue with the options' bounds when no handle on it is open. Null on
// failure. The bounds of a queue are those of the handle that created it; a bound above the
// host's (/proc/sys/fs/mqueue/msg_max, msgsize_max) is lowered to the host's.
HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options);

// Takes the oldest message (alert messages first) from a read end into `buffer`, waiting up to
// `timeout` ms (INFINITE: no limit). Errors: ERROR_TIMEOUT when nothing came;
// ERROR_INSUFFICIENT_BUFFER when the message is longer than the buffer (the message is taken and
// dropped; `bytes_read` tells its length); ERROR_ACCESS_DENIED on a write end. `flags` receives
// MSGQUEUE_MSGALERT for an alert message, else 0; it may be null.
BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD buffer_size, LPDWORD bytes_read, DWORD timeout,
                  DWORD* flags);

// Puts one message of `size` bytes into the queue of a write end, waiting up to `timeout` ms for
// room while the queue is full. Errors: ERROR_PIPE_NOT_CONNECTED while no read end is open (the
// message is not queued); ERROR_TIMEOUT when the queue stayed full; ERROR_INSUFFICIENT_BUFFER for
// a message longer than the queue's cbMaxMessage; ERROR_ACCESS_DENIED on a read end. `flags` may
// be MSGQUEUE_MSGALERT.
BOOL WriteMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, DWORD timeout, DWORD flags);

// Closes a queue handle, as CloseHandle does; refuses handles of other kinds.
BOOL CloseMsgQueue(HANDLE queue);

namespace ce {

struct MsgQueueEnd {
    std::u16string name;
    bool read_access;
    DWORD max_messages; // the queue's bounds as they are in force
    DWORD max_message;
};

// The queue name, the kind of end and the bounds behind a queue handle; nothing for other
// handles.
std::optional<MsgQueueEnd> msg_queue_end(HANDLE queue);

// The name of the host queue that stands for the queue `name` of this user and device root;
// nothing when the runtime folder cannot be used.
std::optional<std::string> msg_queue_host_name(std::u16string_view name);

// The host queues of every queue this user and device root have opened, found by their lock
// files: those still open and those left behind by processes that were killed.
std::vector<std::string> msg_queue_host_names();

} // namespace ce
