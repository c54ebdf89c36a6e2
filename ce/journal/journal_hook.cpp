#include "ce/journal/journal_hook.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"
#include "ce/user/messages.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ce {
namespace {

constexpr const char* journal_socket_name = "journal";
constexpr std::uint32_t record_magic = 0x4c4e524a; // "JRNL"
// How long a sender waits for room in a full journal before it drops the record.
constexpr auto send_wait = std::chrono::milliseconds(200);

// One datagram per record.
struct WireRecord {
    std::uint32_t magic;
    std::uint32_t message;
    std::uint32_t param_l;
    std::uint32_t param_h;
    std::uint32_t time;
    std::uint32_t reserved;
    std::uint64_t window;
};

std::optional<sockaddr_un> journal_address() {
    auto runtime = runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    const std::string path = (*runtime / journal_socket_name).string();
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Whether some process serves the journal socket at `address` now.
bool journal_served(const sockaddr_un& address) {
    OwnedFd probe(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    return probe &&
           ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

class JournalServer {
public:
    JournalServer(OwnedFd socket, std::string path, HOOKPROC procedure)
        : socket_(std::move(socket))
        , stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
        , path_(std::move(path))
        , procedure_(procedure) {
        thread_ = std::thread([this] { run(); });
    }

    ~JournalServer() {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(stop_.get(), &one, sizeof one);
        thread_.join();
        ::unlink(path_.c_str());
    }

private:
    void run() {
        for (;;) {
            pollfd fds[2] = {{stop_.get(), POLLIN, 0}, {socket_.get(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (fds[0].revents) {
                return;
            }
            if (fds[1].revents & POLLIN) {
                receive_all();
            }
        }
    }

    void receive_all() {
        for (;;) {
            WireRecord wire{};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
            iovec data{&wire, sizeof wire};
            msghdr header{};
            header.msg_iov = &data;
            header.msg_iovlen = 1;
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            const ssize_t got = ::recvmsg(socket_.get(), &header, MSG_DONTWAIT);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (static_cast<std::size_t>(got) != sizeof wire || wire.magic != record_magic ||
                !from_our_user(header)) {
                continue;
            }
            EVENTMSG record{wire.message, wire.param_l, wire.param_h, wire.time,
                            reinterpret_cast<HWND>(static_cast<std::uintptr_t>(wire.window))};
            procedure_(HC_ACTION, 0, reinterpret_cast<LPARAM>(&record));
        }
    }

    // The kernel attaches the sender's credentials to every datagram (SO_PASSCRED).
    static bool from_our_user(msghdr& header) {
        for (cmsghdr* item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(item), sizeof credentials);
                return credentials.uid == ::geteuid();
            }
        }
        return false;
    }

    OwnedFd socket_;
    OwnedFd stop_;
    std::string path_;
    HOOKPROC procedure_;
    std::thread thread_;
};

struct HookSlot {
    std::mutex mutex;
    std::unique_ptr<JournalServer> server;
    std::uintptr_t next_handle = 0x7000;
};

HookSlot& hook_slot() {
    // Never destroyed: the serving thread may still run while the process exits.
    static HookSlot* slot = new HookSlot;
    return *slot;
}

} // namespace

bool is_journal_pen_message(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP;
}

void journal_event(const EVENTMSG& event) {
    auto address = journal_address();
    if (!address) {
        return;
    }
    // Connected, the sender can wait for room in the journal's queue.
    OwnedFd sender(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!sender || ::connect(sender.get(), reinterpret_cast<const sockaddr*>(&*address),
                             sizeof *address) != 0) {
        return; // no hook set
    }
    const WireRecord wire{record_magic,
                          event.message,
                          event.paramL,
                          event.paramH,
                          event.time,
                          0,
                          reinterpret_cast<std::uintptr_t>(event.hwnd)};
    const auto deadline = std::chrono::steady_clock::now() + send_wait;
    for (;;) {
        if (::send(sender.get(), &wire, sizeof wire, MSG_NOSIGNAL) >= 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{sender.get(), POLLOUT, 0};
        if (errno != EAGAIN || left.count() <= 0 ||
            ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            return; // the record is dropped
        }
    }
}

} // namespace ce

HHOOK QASetWindowsJournalHook(int hook_type, HOOKPROC procedure, EVENTMSG*) {
    if (hook_type != WH_JOURNALRECORD || procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto address = ce::journal_address();
    if (!address) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto& slot = ce::hook_slot();
    std::lock_guard lock(slot.mutex);
    if (slot.server || ce::journal_served(*address)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    ce::OwnedFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    if (!socket || ::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    // A socket file left by a hooking process that died is replaced.
    ::unlink(address->sun_path);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    slot.server =
        std::make_unique<ce::JournalServer>(std::move(socket), address->sun_path, procedure);
    slot.next_handle += 4;
    return reinterpret_cast<HHOOK>(slot.next_handle);
}

BOOL QAUnhookWindowsJournalHook(int hook_type) {
    auto& slot = ce::hook_slot();
    std::unique_ptr<ce::JournalServer> server;
    {
        std::lock_guard lock(slot.mutex);
        if (hook_type != WH_JOURNALRECORD || !slot.server) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        server = std::move(slot.server);
    }
    return TRUE; // the server stops as it goes
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) {
    return 0;
}
