#include "ce/kernel/msg_queue.h"

#include "ce/device/device_root.h"
#include "ce/device/region_lock.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"

#include <fcntl.h>
#include <mqueue.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace ce {
namespace {

// Every open handle on a queue holds a shared lock on this byte of the queue's lock file; a
// handle that can take it exclusively knows it is alone.
constexpr off_t open_byte = 0;
// Every read end holds a shared lock on this byte; writers look for it.
constexpr off_t reader_byte = 1;
// A writer holds a shared lock on this byte from its look for a reader until its message is in the
// queue; a read end that opens while no other exists holds it exclusively while it empties the
// queue, so that no message meant for a reader that went is left for the new one.
constexpr off_t sending_byte = 2;

// Host priorities: an alert goes before ordinary messages; a message that a broken write put in
// while nobody read is raised by unread_priority until a reader comes (see join_readers).
constexpr unsigned alert_priority = 1;
constexpr unsigned unread_priority = 2;

// The queue's name as host file-name text: letters, digits, '-' and '.' stay, every other byte of
// its UTF-8 form becomes '_' and two hex digits. Very long names are replaced by a hash.
std::string queue_token(std::u16string_view name) {
    const std::string utf8 = to_utf8(name);
    std::string token;
    for (unsigned char byte : utf8) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
        if (plain) {
            token += static_cast<char>(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02x", byte);
            token += escaped;
        }
    }
    if (token.size() > 180) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char byte : utf8) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
        char hashed[24];
        std::snprintf(hashed, sizeof hashed, "_h%016llx", static_cast<unsigned long long>(hash));
        token = hashed;
    }
    return token;
}

long host_limit(const char* file, long fallback) {
    long value = 0;
    std::ifstream in(file);
    return in >> value && value > 0 ? value : fallback;
}

timespec deadline_after(DWORD timeout_ms) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    long long nanoseconds = now.tv_nsec + static_cast<long long>(timeout_ms % 1000) * 1000000;
    timespec deadline{};
    deadline.tv_sec = now.tv_sec + timeout_ms / 1000 + nanoseconds / 1000000000;
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return deadline;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Lets go of a writer's hold on the sending byte.
class SendingLock {
public:
    explicit SendingLock(int fd)
        : fd_(fd) {}
    ~SendingLock() { unlock_region(fd_, sending_byte); }
    SendingLock(const SendingLock&) = delete;
    SendingLock& operator=(const SendingLock&) = delete;

private:
    int fd_;
};

class MsgQueue : public KernelObject {
public:
    MsgQueue(std::u16string name, std::string host_name, bool read_access, DWORD flags, int lock_fd,
             mqd_t queue, const mq_attr& attributes)
        : name_(std::move(name))
        , host_name_(std::move(host_name))
        , read_access_(read_access)
        , flags_(flags)
        , lock_(lock_fd)
        , queue_(queue)
        , max_messages_(attributes.mq_maxmsg)
        , max_size_(attributes.mq_msgsize) {}

    ~MsgQueue() override {
        // The last handle anywhere removes the host queue, so that none is left behind.
        if (lock_region(lock_.get(), open_byte, RegionLock::exclusive, false)) {
            ::mq_unlink(host_name_.c_str());
        }
        ::mq_close(queue_);
    }

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return read_access_ ? queue_ : -1; }
    bool try_acquire() override {
        // Waiting takes nothing: a read end is signalled while messages wait, a write end while
        // there is room.
        mq_attr now{};
        if (::mq_getattr(queue_, &now) != 0) {
            return false;
        }
        return read_access_ ? now.mq_curmsgs > 0 : now.mq_curmsgs < max_messages_;
    }

    const std::u16string& name() const { return name_; }
    bool read_access() const { return read_access_; }
    DWORD max_messages() const { return static_cast<DWORD>(max_messages_); }
    DWORD max_message() const { return static_cast<DWORD>(max_size_); }

    bool read(void* buffer, DWORD buffer_size, DWORD* bytes_read, DWORD timeout, DWORD* flags) {
        // The host hands out a message only into a buffer of the queue's full message size.
        std::vector<char> scratch;
        char* target = static_cast<char*>(buffer);
        if (buffer_size < static_cast<DWORD>(max_size_)) {
            scratch.resize(static_cast<std::size_t>(max_size_));
            target = scratch.data();
        }
        const std::size_t target_size =
            scratch.empty() ? buffer_size : static_cast<std::size_t>(max_size_);
        const timespec deadline = deadline_after(timeout == INFINITE ? 0 : timeout);
        unsigned priority = 0;
        ssize_t received;
        do {
            received = timeout == INFINITE
                           ? ::mq_receive(queue_, target, target_size, &priority)
                           : ::mq_timedreceive(queue_, target, target_size, &priority, &deadline);
        } while (received < 0 && errno == EINTR);
        if (received < 0) {
            SetLastError(errno == ETIMEDOUT ? ERROR_TIMEOUT : error_from_errno(errno));
            return false;
        }
        *bytes_read = static_cast<DWORD>(received);
        if (static_cast<DWORD>(received) > buffer_size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        if (!scratch.empty() && received > 0) {
            std::memcpy(buffer, scratch.data(), static_cast<std::size_t>(received));
        }
        if (flags) {
            *flags = (priority % unread_priority) == alert_priority ? MSGQUEUE_MSGALERT : 0;
        }
        return true;
    }

    bool write(const void* buffer, DWORD size, DWORD timeout, DWORD flags) {
        if (size > static_cast<DWORD>(max_size_)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        if (!lock_region(lock_.get(), sending_byte, RegionLock::shared, true)) {
            SetLastError(error_from_errno(errno));
            return false;
        }
        const SendingLock sending(lock_.get());
        const bool unread = !region_locked_elsewhere(lock_.get(), reader_byte);
        if (unread && !(flags_ & MSGQUEUE_ALLOW_BROKEN)) {
            SetLastError(ERROR_PIPE_NOT_CONNECTED);
            return false;
        }
        const unsigned priority =
            ((flags & MSGQUEUE_MSGALERT) ? alert_priority : 0) + (unread ? unread_priority : 0);
        const char* data = static_cast<const char*>(buffer);
        const timespec deadline = deadline_after(timeout == INFINITE ? 0 : timeout);
        int result;
        do {
            result = timeout == INFINITE ? ::mq_send(queue_, data, size, priority)
                                         : ::mq_timedsend(queue_, data, size, priority, &deadline);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            SetLastError(errno == ETIMEDOUT ? ERROR_TIMEOUT : error_from_errno(errno));
            return false;
        }
        return true;
    }

private:
    std::u16string name_;
    std::string host_name_;
    bool read_access_;
    DWORD flags_;
    Descriptor lock_;
    mqd_t queue_;
    long max_messages_;
    long max_size_;
};

// Makes the host queue afresh, with the device's bounds where the host allows them and the host's
// ceiling where the device asks for more.
mqd_t create_host_queue(const std::string& host_name, int open_flags,
                        const MSGQUEUEOPTIONS& options) {
    const long host_max_messages = host_limit("/proc/sys/fs/mqueue/msg_max", 10);
    const long host_max_size = host_limit("/proc/sys/fs/mqueue/msgsize_max", 8192);
    mq_attr attributes{};
    attributes.mq_maxmsg = options.dwMaxMessages == 0 ? host_max_messages : options.dwMaxMessages;
    attributes.mq_msgsize = options.cbMaxMessage;
    ::mq_unlink(host_name.c_str());
    mqd_t queue = ::mq_open(host_name.c_str(), open_flags | O_CREAT | O_EXCL, 0600, &attributes);
    if (queue < 0 && errno == EINVAL) {
        attributes.mq_maxmsg = std::min(attributes.mq_maxmsg, host_max_messages);
        attributes.mq_msgsize = std::min(attributes.mq_msgsize, host_max_size);
        queue = ::mq_open(host_name.c_str(), open_flags | O_CREAT | O_EXCL, 0600, &attributes);
    }
    return queue;
}

struct HeldMessage {
    std::vector<char> bytes;
    unsigned priority;
};

// Takes one waiting message out of a read end, without waiting. Messages that a broken write put
// in while nobody read are kept in `kept`, with their ordinary priority; the others are dropped.
bool take_one(mqd_t queue, long message_size, std::vector<HeldMessage>& kept) {
    std::vector<char> bytes(static_cast<std::size_t>(message_size));
    unsigned priority = 0;
    const timespec already_past{};
    ssize_t got;
    do {
        got = ::mq_timedreceive(queue, bytes.data(), bytes.size(), &priority, &already_past);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return false;
    }
    if (priority >= unread_priority) {
        bytes.resize(static_cast<std::size_t>(got));
        kept.push_back({std::move(bytes), priority - unread_priority});
    }
    return true;
}

// Puts the kept messages back, in the order they were taken, now as ordinary ones.
void put_back(const std::string& host_name, const std::vector<HeldMessage>& kept) {
    if (kept.empty()) {
        return;
    }
    const mqd_t writer = ::mq_open(host_name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) {
        return;
    }
    for (const auto& message : kept) {
        ::mq_send(writer, message.bytes.data(), message.bytes.size(), message.priority);
    }
    ::mq_close(writer);
}

bool queue_full(mqd_t queue) {
    mq_attr now{};
    return ::mq_getattr(queue, &now) == 0 && now.mq_curmsgs >= now.mq_maxmsg;
}

// Makes a read end one of the queue's readers. The first reader starts without the messages that
// were written for readers that went (a writer may have kept the queue alive since): it keeps
// writers out and takes those messages out; what broken writes left for the next reader stays.
// While a writer waits for room it cannot be kept out, so the queue is made room in meanwhile.
bool join_readers(int lock_fd, mqd_t queue, const std::string& host_name, long message_size) {
    std::vector<HeldMessage> kept;
    while (!lock_region(lock_fd, sending_byte, RegionLock::exclusive, false)) {
        if (errno != EAGAIN && errno != EACCES) {
            return false;
        }
        if (!region_locked_elsewhere(lock_fd, reader_byte) && queue_full(queue)) {
            take_one(queue, message_size, kept);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!region_locked_elsewhere(lock_fd, reader_byte)) {
        while (take_one(queue, message_size, kept)) {
        }
    }
    put_back(host_name, kept);
    const bool joined = lock_region(lock_fd, reader_byte, RegionLock::shared, false);
    const int error = errno;
    unlock_region(lock_fd, sending_byte);
    errno = error;
    return joined;
}

constexpr std::size_t queue_key_size = 32; // hex digits

bool is_queue_key(const std::string& text) {
    return text.size() == queue_key_size && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The secret part of the host names of this device's queues: 128 random bits kept in the private
// runtime folder. Host queue names are global to the machine; without it another user could
// predict a name and claim it first.
std::optional<std::string> queue_key(const std::filesystem::path& runtime) {
    const std::filesystem::path path = runtime / "names-key";
    for (int attempt = 0; attempt < 2; ++attempt) {
        Descriptor existing(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (existing.get() >= 0) {
            char text[queue_key_size + 1] = {};
            const ssize_t got = ::read(existing.get(), text, queue_key_size + 1);
            const std::string key(text, got > 0 ? static_cast<std::size_t>(got) : 0);
            return is_queue_key(key) ? std::optional(key) : std::nullopt;
        }
        if (errno != ENOENT) {
            return std::nullopt;
        }
        unsigned char bytes[queue_key_size / 2];
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            return std::nullopt;
        }
        std::string key;
        for (unsigned char byte : bytes) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", byte);
            key += digits;
        }
        // Written beside and linked into place, so that nobody reads it half written; when
        // another process was quicker, its key is the one read on the next round.
        std::string pending = (runtime / "names-key.XXXXXX").string();
        Descriptor made(::mkostemp(pending.data(), O_CLOEXEC));
        if (made.get() < 0) {
            return std::nullopt;
        }
        const bool written =
            ::write(made.get(), key.data(), key.size()) == static_cast<ssize_t>(key.size());
        const bool linked = written && ::link(pending.c_str(), path.c_str()) == 0;
        ::unlink(pending.c_str());
        if (linked) {
            return key;
        }
        if (!written) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

constexpr std::string_view lock_file_prefix = "queue-";

// The host name of the queue whose name has the token `token`.
std::optional<std::string> host_queue_name_of(const std::filesystem::path& runtime,
                                              const std::string& token) {
    auto key = queue_key(runtime);
    if (!key) {
        return std::nullopt;
    }
    return "/hp-" + std::to_string(::geteuid()) + "-" + *key + "-" + token;
}

std::optional<std::string> host_queue_name(std::u16string_view name) {
    auto runtime = runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    return host_queue_name_of(*runtime, queue_token(name));
}

// A queue that is open elsewhere must be ours and nobody else's.
bool owned_privately(mqd_t queue) {
    struct stat info {};
    return ::fstat(queue, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

std::optional<std::string> msg_queue_host_name(std::u16string_view name) {
    return host_queue_name(name);
}

std::vector<std::string> msg_queue_host_names() {
    std::vector<std::string> names;
    auto runtime = runtime_dir();
    if (!runtime) {
        return names;
    }
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(*runtime, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.starts_with(lock_file_prefix)) {
            if (auto name = host_queue_name_of(*runtime, file.substr(lock_file_prefix.size()))) {
                names.push_back(std::move(*name));
            }
        }
    }
    return names;
}

std::optional<MsgQueueEnd> msg_queue_end(HANDLE queue) {
    auto object = lookup_handle_as<MsgQueue>(queue);
    if (!object) {
        return std::nullopt;
    }
    return MsgQueueEnd{object->name(), object->read_access(), object->max_messages(),
                       object->max_message()};
}

} // namespace ce

HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
    if (options == nullptr || options->dwSize != sizeof(MSGQUEUEOPTIONS) ||
        options->cbMaxMessage == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name == nullptr || *name == u'\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const std::u16string queue_name(name);
    if (queue_name.size() > MAX_PATH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto runtime = ce::runtime_dir();
    if (!runtime) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto host_name = ce::host_queue_name(queue_name);
    if (!host_name) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::string lock_path =
        (*runtime / (std::string(ce::lock_file_prefix) + ce::queue_token(queue_name))).string();
    const bool read_access = options->bReadAccess != FALSE;
    const int open_flags = (read_access ? O_RDONLY : O_WRONLY) | O_CLOEXEC;

    const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd < 0) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    ce::Descriptor lock(lock_fd);
    mqd_t queue = -1;
    for (int attempt = 0; queue < 0; ++attempt) {
        // Alone: the queue is made afresh. Otherwise wait out a handle that is just making it,
        // look again, and open what the others hold.
        bool alone = ce::lock_region(lock_fd, ce::open_byte, ce::RegionLock::exclusive, false);
        if (!alone) {
            if (!ce::lock_region(lock_fd, ce::open_byte, ce::RegionLock::shared, true)) {
                SetLastError(ce::error_from_errno(errno));
                return nullptr;
            }
            alone = ce::lock_region(lock_fd, ce::open_byte, ce::RegionLock::exclusive, false);
        }
        if (alone) {
            queue = ce::create_host_queue(*host_name, open_flags, *options);
            const int error = errno;
            ce::lock_region(lock_fd, ce::open_byte, ce::RegionLock::shared, false);
            if (queue < 0) {
                SetLastError(ce::error_from_errno(error));
                return nullptr;
            }
            break;
        }
        queue = ::mq_open(host_name->c_str(), open_flags);
        if (queue < 0 && (errno != ENOENT || attempt >= 100)) {
            SetLastError(ce::error_from_errno(errno));
            return nullptr;
        }
        if (queue < 0) {
            // The others went away between the looks: start over.
            ce::unlock_region(lock_fd, ce::open_byte);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    mq_attr attributes{};
    if (!ce::owned_privately(queue) || ::mq_getattr(queue, &attributes) != 0) {
        ::mq_close(queue);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (read_access && !ce::join_readers(lock_fd, queue, *host_name, attributes.mq_msgsize)) {
        ::mq_close(queue);
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    // From here on the object owns the lock file's descriptor and the queue.
    auto object = std::make_shared<ce::MsgQueue>(
        queue_name, *host_name, read_access, options->dwFlags, lock.release(), queue, attributes);
    return ce::insert_handle(std::move(object));
}

BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD buffer_size, LPDWORD bytes_read, DWORD timeout,
                  DWORD* flags) {
    auto object = ce::lookup_handle_as<ce::MsgQueue>(queue);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->read_access()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (bytes_read == nullptr || (buffer == nullptr && buffer_size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return object->read(buffer, buffer_size, bytes_read, timeout, flags) ? TRUE : FALSE;
}

BOOL WriteMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, DWORD timeout, DWORD flags) {
    auto object = ce::lookup_handle_as<ce::MsgQueue>(queue);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->read_access()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (buffer == nullptr && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return object->write(buffer, size, timeout, flags) ? TRUE : FALSE;
}

BOOL CloseMsgQueue(HANDLE queue) {
    if (!ce::lookup_handle_as<ce::MsgQueue>(queue)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(queue);
}
