// The window socket of a device program: one Unix stream socket in the window directory, served by
// a background thread, through which other programs of the same user post and send messages to
// the program's windows. One connection carries one message: a request and, once the message was
// queued (posted) or handled (sent), one reply. The peer's user is checked with SO_PEERCRED before
// anything is read; a connection that stalls is dropped.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace ce {

struct WindowRequest {
    bool wants_result = false; // sent (the reply carries the procedure's answer) rather than posted
    std::uint64_t window = 0;
    std::uint32_t message = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    // WM_COPYDATA: dwData and the bytes, copied across.
    bool copy_data = false;
    std::uint64_t copy_data_tag = 0;
    std::vector<std::byte> payload;
};

enum class Delivery : std::uint32_t {
    delivered = 0,
    no_window = 1, // no such window in the receiving program
    denied = 2,    // the peer is another user
    dropped = 3,   // the window or its thread went before handling it
    refused = 4,   // a message that cannot cross processes
    unreachable,   // no program listens there (its process has died)
    timed_out,     // no answer within the bounded wait
};

struct DeliveryResult {
    Delivery status = Delivery::unreachable;
    std::int64_t result = 0;
};

// The largest WM_COPYDATA payload that crosses processes.
inline constexpr std::size_t max_window_payload = 4 * 1024 * 1024;

// Whether a request may reach a window of another process. Parameters travel as numbers, so a
// message whose parameter is a pointer crosses only as WM_COPYDATA, sent (not posted) with the
// record's bytes copied across; no other message carries bytes. Both ends apply this rule: the
// receiving end refuses whatever a peer writes against it before any window procedure sees it.
bool may_cross_processes(const WindowRequest& request);

// Delivers one request over the socket at `socket`, as it stands (the rules are the caller's and
// the receiver's), and waits at most `timeout_ms` for the reply; a request whose sender gave up
// before the receiver read it is dropped there, not handled later. While waiting, `on_wake` runs
// whenever `wake_fd` (when not -1) polls readable: the caller handles messages sent to itself
// meanwhile.
DeliveryResult deliver_to_window_socket(const std::filesystem::path& socket,
                                        const WindowRequest& request, int timeout_ms,
                                        int wake_fd = -1,
                                        const std::function<void()>& on_wake = {});

// Answers a request once: from any thread, at most once.
using WindowReply = std::function<void(Delivery status, std::int64_t result)>;
using WindowRequestHandler = std::function<void(WindowRequest request, WindowReply reply)>;

// Makes this process listen at `socket` (a stale socket file of a dead program is replaced) and
// hand every request to `handler` on the serving thread. A process listens at one socket at a
// time: asking for another path moves it there. False when the socket cannot be made.
bool serve_window_socket(const std::filesystem::path& socket, WindowRequestHandler handler);

} // namespace ce
