/*
 * Passes window messages between programs over a Unix stream socket, one request and one reply per
 * connection. deliver_to_window_socket connects, sends a fixed header with the payload behind it
 * and waits for a ReplyRecord, all against one deadline. On the other side serve_window_socket
 * keeps a Server in a process-wide slot; its thread collects a request whole, asks
 * may_cross_processes and calls the handler with a reply function that can be used later. The
 * slot's mutex guards replacing the server and is held across fork, while the connection list is
 * touched by the serving thread alone.
 */
#include "ce/device/window_socket.h"

#include "ce/kernel/owned_fd.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace ce {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t request_magic = 0x4d575048; // "HPWM"
// A peer has this long to deliver its whole request.
constexpr auto request_deadline = std::chrono::seconds(5);

// Sent as raw memory, so both programs must agree on this layout: 56 bytes with no padding between
// the fields. The payload follows directly.
struct RequestHeader {
    std::uint32_t magic;
    std::uint32_t wants_result;
    std::uint64_t window;
    std::uint32_t message;
    std::uint32_t copy_data;
    std::uint64_t wparam;
    std::int64_t lparam;
    std::uint64_t copy_data_tag;
    std::uint64_t payload_size;
};

// The whole answer, 16 bytes; `reserved` fills the gap that would otherwise stand before the
// 8-byte result.
struct ReplyRecord {
    std::uint32_t status;
    std::uint32_t reserved;
    std::int64_t result;
};

// A passed deadline gives 0, never a negative number, which poll would take as "wait for ever".
// The upper bound, about 12 days, keeps the count within an int.
int milliseconds_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

bool make_address(const std::filesystem::path& path, sockaddr_un* address) {
    const std::string& text = path.native();
    // The terminating zero must fit too: with Linux's 108-byte sun_path the longest path is 107
    // bytes.
    if (text.size() >= sizeof(address->sun_path)) {
        return false;
    }
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, text.c_str(), text.size() + 1);
    return true;
}

void send_reply(int fd, Delivery status, std::int64_t result) {
    ReplyRecord reply{static_cast<std::uint32_t>(status), 0, result};
    // The peer may have given up: never block, never raise SIGPIPE.
    [[maybe_unused]] auto sent = ::send(fd, &reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Writes all of `data` before the deadline.
bool write_all(int fd, const std::byte* data, std::size_t size, Clock::time_point deadline) {
    // send may take only part of the data, so the pointer and the size move on by what was taken;
    // a full socket buffer is waited out with poll for the time left.
    while (size > 0) {
        ssize_t done = ::send(fd, data, size, MSG_NOSIGNAL);
        if (done > 0) {
            data += done;
            size -= static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd entry{fd, POLLOUT, 0};
            if (::poll(&entry, 1, milliseconds_until(deadline)) <= 0) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

class Server {
public:
    Server(OwnedFd listener, std::filesystem::path path, WindowRequestHandler handler)
        : listener_(std::move(listener))
        , stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
        , path_(std::move(path))
        , handler_(std::move(handler)) {
        // Started in the body, once every member exists, because run() uses the listener, the
        // eventfd and the connection list at once.
        thread_ = std::thread([this] { run(); });
    }

    // Stops the thread before anything it uses goes away: the write makes the eventfd readable,
    // run() returns from its poll loop, and the join waits for that. A handler still running on
    // the thread is waited for as well.
    ~Server() {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(stop_.get(), &one, sizeof one);
        thread_.join();
        ::unlink(path_.c_str());
    }

    const std::filesystem::path& path() const { return path_; }

private:
    // A peer whose request is still incomplete; `data` gathers its bytes across several polls.
    struct Connection {
        OwnedFd fd;
        std::vector<std::byte> data;
        Clock::time_point deadline;
    };

    void run() {
        for (;;) {
            // Slots 0 and 1 are the stop event and the listener; connection n of the list stands
            // at slot n + 2, which the loop below relies on.
            std::vector<pollfd> fds{{stop_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
            int timeout = -1;
            for (const auto& connection : connections_) {
                fds.push_back({connection.fd.get(), POLLIN, 0});
                const int left = milliseconds_until(connection.deadline);
                // The nearest deadline decides the wait: with 3000 and 1200 ms left, poll sleeps
                // 1200 at most. Without connections it stays -1 and poll waits for an event.
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
                return;
            }
            if (fds[0].revents) {
                return;
            }
            auto connection = connections_.begin();
            for (std::size_t i = 2; i < fds.size(); ++i) {
                // Step past the entry first: read_from and erase may remove it, and only iterators
                // to the removed element of a list become invalid.
                auto current = connection++;
                if (fds[i].revents) {
                    read_from(current);
                } else if (Clock::now() >= current->deadline) {
                    connections_.erase(current);
                }
            }
            // Accepting comes last, since it appends connections that have no slot in this round's
            // `fds`.
            if (fds[1].revents & POLLIN) {
                accept_all();
            }
        }
    }

    void accept_all() {
        // The listener is non-blocking, so the loop empties the backlog and ends when accept4 has
        // nothing more to give.
        for (;;) {
            OwnedFd peer(
                ::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!peer) {
                return;
            }
            ucred credentials{};
            socklen_t size = sizeof credentials;
            // The kernel supplies the peer's user id, so it does not depend on anything the peer
            // sends. Another user is answered `denied` before a byte of the request is read.
            if (::getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
                credentials.uid != ::geteuid()) {
                send_reply(peer.get(), Delivery::denied, 0);
                continue;
            }
            connections_.push_back({std::move(peer), {}, Clock::now() + request_deadline});
        }
    }

    // Reads what has arrived and, once the request is complete, hands it on. The connection leaves
    // the list on every path except the two that wait for more bytes, so the caller must not use
    // the iterator afterwards.
    void read_from(std::list<Connection>::iterator connection) {
        std::byte buffer[8192];
        for (;;) {
            ssize_t got = ::recv(connection->fd.get(), buffer, sizeof buffer, 0);
            if (got > 0) {
                connection->data.insert(connection->data.end(), buffer, buffer + got);
                // Bounds the memory one peer can take up, even before its header has been looked
                // at.
                if (connection->data.size() > sizeof(RequestHeader) + max_window_payload) {
                    connections_.erase(connection);
                    return;
                }
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            connections_.erase(connection); // the peer closed or failed before a whole request
            return;
        }
        auto& data = connection->data;
        if (data.size() < sizeof(RequestHeader)) {
            return;
        }
        RequestHeader header;
        std::memcpy(&header, data.data(), sizeof header);
        // The size is checked before it is added to the header's: a payload_size of 2^64 - 8 plus
        // 56 would wrap to 48 and pass as already received.
        if (header.magic != request_magic || header.payload_size > max_window_payload) {
            connections_.erase(connection);
            return;
        }
        if (data.size() < sizeof header + header.payload_size) {
            return;
        }
        WindowRequest request;
        request.wants_result = header.wants_result != 0;
        request.window = header.window;
        request.message = header.message;
        request.wparam = header.wparam;
        request.lparam = header.lparam;
        request.copy_data = header.copy_data != 0;
        request.copy_data_tag = header.copy_data_tag;
        request.payload.assign(
            data.begin() + sizeof header,
            data.begin() + static_cast<std::ptrdiff_t>(sizeof header + header.payload_size));
        // The descriptor moves out before the entry is erased, so the connection outlives its
        // place in the list and its deadline no longer applies. It is shared because the reply
        // function may be copied.
        auto fd = std::make_shared<OwnedFd>(std::move(connection->fd));
        connections_.erase(connection);
        // Checked on the receiving side, as deliver_to_window_socket sends whatever request it is
        // given.
        if (!may_cross_processes(request)) {
            send_reply(fd->get(), Delivery::refused, 0);
            return;
        }
        auto answered = std::make_shared<std::once_flag>();
        // The handler runs on the serving thread, so other connections wait until it returns; it
        // may keep the reply function and answer later. Only the first call sends. If every copy
        // is dropped uncalled, the descriptor goes with them and the sender sees the connection
        // end.
        handler_(std::move(request), [fd, answered](Delivery status, std::int64_t result) {
            std::call_once(*answered, [&] { send_reply(fd->get(), status, result); });
        });
    }

    OwnedFd listener_;
    OwnedFd stop_;
    std::filesystem::path path_;
    WindowRequestHandler handler_;
    std::list<Connection> connections_;
    // Declared last, after everything that the thread uses.
    std::thread thread_;
};

struct ServerSlot {
    std::mutex mutex;
    std::unique_ptr<Server> server;
};

ServerSlot& make_server_slot();

ServerSlot& server_slot() {
    // The static initialisation runs make_server_slot once, so the fork handlers are registered a
    // single time.
    static ServerSlot& slot = make_server_slot();
    return slot;
}

ServerSlot& make_server_slot() {
    // Never destroyed: the serving thread may still run while the process exits.
    static ServerSlot* slot = new ServerSlot;
    // A child made by fork has no serving thread: it forgets the parent's server without
    // touching it (its descriptors are shared with the parent) and listens anew when it publishes.
    ::pthread_atfork([] { server_slot().mutex.lock(); }, [] { server_slot().mutex.unlock(); },
                     [] {
                         // Released, not destroyed: ~Server would signal the eventfd shared with
                         // the parent and so stop the parent's thread, join a thread that does not
                         // exist here, and unlink the parent's socket.
                         [[maybe_unused]] Server* parents = server_slot().server.release();
                         server_slot().mutex.unlock();
                     });
    return *slot;
}

} // namespace

// Decides whether a message keeps its meaning in another process. wParam and lParam travel as bare
// numbers, so a message whose lParam points into the sender's memory must not pass.
bool may_cross_processes(const WindowRequest& request) {
    constexpr std::uint32_t copy_data_message = 0x004A; // WM_COPYDATA
    if (request.message == copy_data_message) {
        // The data travels as the payload here, and the sender must be waiting for the result.
        return request.copy_data && request.wants_result;
    }
    if (request.copy_data) {
        return false;
    }
    switch (request.message) {
    case 0x0001: // WM_CREATE: a CREATESTRUCT
    case 0x000C: // WM_SETTEXT: the text
    case 0x000D: // WM_GETTEXT: the buffer
    case 0x0047: // WM_WINDOWPOSCHANGED: a WINDOWPOS
    case 0x004E: // WM_NOTIFY: an NMHDR
    case 0x0053: // WM_HELP: a HELPINFO
        return false;
    case 0x001A: // WM_SETTINGCHANGE: lParam names the changed section, or is 0
        return request.lparam == 0;
    default:
        return true;
    }
}

DeliveryResult deliver_to_window_socket(const std::filesystem::path& socket,
                                        const WindowRequest& request, int timeout_ms, int wake_fd,
                                        const std::function<void()>& on_wake) {
    // One deadline covers connecting, sending and waiting for the answer, so the steps share
    // timeout_ms and do not each get their own.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    DeliveryResult outcome;
    sockaddr_un address;
    if (!make_address(socket, &address)) {
        return outcome;
    }
    OwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) {
        return outcome;
    }
    // A full backlog answers EAGAIN at once on a non-blocking Unix socket: try again until the
    // deadline.
    for (;;) {
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return outcome;
        }
        // Tested after a failed attempt, so even a timeout of 0 tries to connect once.
        if (Clock::now() >= deadline) {
            outcome.status = Delivery::timed_out;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    RequestHeader header{request_magic,   request.wants_result ? 1u : 0u, request.window,
                         request.message, request.copy_data ? 1u : 0u,    request.wparam,
                         request.lparam,  request.copy_data_tag,          request.payload.size()};
    std::vector<std::byte> wire(sizeof header + request.payload.size());
    std::memcpy(wire.data(), &header, sizeof header);
    std::copy(request.payload.begin(), request.payload.end(), wire.begin() + sizeof header);
    // A refusal (another user) may close the connection before the request is read: the reply
    // that came first is still read below.
    const bool written = write_all(fd.get(), wire.data(), wire.size(), deadline);

    ReplyRecord reply{};
    std::size_t have = 0;
    auto* bytes = reinterpret_cast<std::byte*>(&reply);
    while (have < sizeof reply) {
        pollfd fds[2] = {{fd.get(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
        // Without a wake_fd only the first entry is polled. With one, the caller can do work of
        // its own while it waits; on_wake is called again for as long as wake_fd stays readable.
        const int ready = ::poll(fds, wake_fd >= 0 ? 2 : 1, milliseconds_until(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            outcome.status = Delivery::timed_out;
            return outcome;
        }
        if (wake_fd >= 0 && (fds[1].revents & POLLIN) && on_wake) {
            on_wake();
        }
        if (fds[0].revents) {
            // A stream may deliver the reply in pieces: after 10 of the 16 bytes, the next read
            // asks for 6 and puts them behind the first.
            ssize_t got = ::recv(fd.get(), bytes + have, sizeof reply - have, 0);
            if (got > 0) {
                have += static_cast<std::size_t>(got);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The connection ended without a full reply. `dropped` means that the whole
                // request had been sent, `unreachable` that it had not.
                outcome.status = written ? Delivery::dropped : Delivery::unreachable;
                return outcome;
            }
        }
    }
    outcome.status = static_cast<Delivery>(reply.status);
    outcome.result = reply.result;
    return outcome;
}

bool serve_window_socket(const std::filesystem::path& socket, WindowRequestHandler handler) {
    auto& slot = server_slot();
    std::lock_guard lock(slot.mutex);
    // Already serving at this path: the running server keeps its first handler and the new one is
    // not used.
    if (slot.server && slot.server->path() == socket) {
        return true;
    }
    // The old server goes first, because its destructor joins its thread and unlinks its path. If
    // a later step fails, the slot stays empty and nothing is served.
    slot.server.reset();
    sockaddr_un address;
    if (!make_address(socket, &address)) {
        return false;
    }
    OwnedFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener) {
        return false;
    }
    ::unlink(socket.c_str());
    // A socket file left at the path would make bind fail with EADDRINUSE, hence the unlink before
    // it.
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 64) != 0) {
        return false;
    }
    slot.server = std::make_unique<Server>(std::move(listener), socket, std::move(handler));
    return true;
}

} // namespace ce
