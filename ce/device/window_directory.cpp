#include "ce/device/window_directory.h"

#include "ce/device/device_root.h"
#include "ce/kernel/fd_io.h"
#include "ce/kernel/owned_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace ce {
namespace {

constexpr std::uint32_t record_magic = 0x31575048; // "HPW1"
constexpr std::size_t max_record_size = 256 * 1024;
constexpr char foreground_name[] = "foreground";
// A handle in decimal and its line end.
constexpr std::size_t max_foreground_size = 21;

struct RecordHeader {
    std::uint32_t magic;
    std::uint32_t process_id;
    std::uint64_t handle;
    std::uint64_t parent;
    std::uint32_t thread_id;
    std::uint32_t visible;
    std::uint64_t created;
    std::uint32_t class_units;
    std::uint32_t title_units;
};

std::string record_name(std::uint64_t handle) {
    char name[32];
    std::snprintf(name, sizeof name, "w%llx", static_cast<unsigned long long>(handle));
    return name;
}

std::string lock_name(std::uint32_t process_id) {
    return "p" + std::to_string(process_id);
}

// Writes a file whole under a temporary name and renames it into place, so that readers see the
// old content or the new, never a part.
bool write_atomically(const std::filesystem::path& folder, const std::string& name,
                      const void* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        ".t" + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    const std::filesystem::path temporary_path = folder / temporary;
    OwnedFd fd(::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd) {
        return false;
    }
    const bool written = ::write(fd.get(), data, size) == static_cast<ssize_t>(size);
    fd.reset();
    if (!written || ::rename(temporary_path.c_str(), (folder / name).c_str()) != 0) {
        ::unlink(temporary_path.c_str());
        return false;
    }
    return true;
}

// Takes the flock as `operation` (LOCK_SH, LOCK_EX) says, waiting a few milliseconds at most:
// the foreground record's lock is held for one small write, so a holder that keeps it longer has
// been stopped or does not let go, and waiting for it would hold up every program.
bool lock_briefly(int fd, int operation) {
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || attempt == 20) {
            return false;
        }
        ::usleep(100);
    }
}

std::optional<std::string> read_small_file(const std::filesystem::path& path) {
    OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > max_record_size) {
            return std::nullopt;
        }
    }
    return content;
}

std::optional<WindowRecord> parse_record(const std::string& data) {
    RecordHeader header;
    if (data.size() < sizeof header) {
        return std::nullopt;
    }
    std::memcpy(&header, data.data(), sizeof header);
    const std::size_t units = std::size_t{header.class_units} + header.title_units;
    if (header.magic != record_magic || data.size() != sizeof header + units * 2) {
        return std::nullopt;
    }
    WindowRecord record;
    record.handle = header.handle;
    record.parent = header.parent;
    record.process_id = header.process_id;
    record.thread_id = header.thread_id;
    record.visible = header.visible != 0;
    record.created = header.created;
    record.class_name.resize(header.class_units);
    record.title.resize(header.title_units);
    std::memcpy(record.class_name.data(), data.data() + sizeof header, header.class_units * 2);
    std::memcpy(record.title.data(), data.data() + sizeof header + header.class_units * 2,
                header.title_units * 2);
    return record;
}

// This process's presence: the lock file it holds in one directory.
struct Presence {
    std::mutex mutex;
    std::filesystem::path folder;
    OwnedFd lock;
};

Presence& make_presence();

Presence& presence() {
    static Presence& state = make_presence();
    return state;
}

Presence& make_presence() {
    static Presence* state = new Presence; // process-wide; lives to the end like the process
    // A child made by fork is a program of its own: it takes a lock under its own id when it
    // publishes (its copy of the parent's lock is let go; the parent keeps holding it).
    ::pthread_atfork([] { presence().mutex.lock(); }, [] { presence().mutex.unlock(); },
                     [] {
                         presence().lock.reset();
                         presence().folder.clear();
                         presence().mutex.unlock();
                     });
    return *state;
}

std::vector<std::string> entry_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        return names;
    }
    while (dirent* entry = ::readdir(listing)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

} // namespace

std::optional<WindowDirectory> WindowDirectory::current() {
    auto runtime = runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    std::filesystem::path folder = *runtime / "windows";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    return WindowDirectory(std::move(folder));
}

void WindowDirectory::set_up_presence() {
    presence();
}

std::filesystem::path WindowDirectory::socket_path(std::uint32_t process_id) const {
    return path_ / ("s" + std::to_string(process_id));
}

bool WindowDirectory::publish(const WindowRecord& record) const {
    auto& self = presence();
    {
        std::lock_guard lock(self.mutex);
        if (!self.lock || self.folder != path_) {
            const std::uint32_t me = static_cast<std::uint32_t>(::getpid());
            // The lock is taken under a temporary name and then renamed into place, so nobody
            // ever sees the lock file unlocked while this process lives.
            const std::filesystem::path temporary = path_ / (".l" + std::to_string(me));
            OwnedFd fd(::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
            if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
                return false;
            }
            // Records left by an earlier process with this id are stale.
            for (const auto& name : entry_names(path_)) {
                if (name.size() > 1 && name[0] == 'w') {
                    auto old = read_small_file(path_ / name);
                    auto parsed = old ? parse_record(*old) : std::nullopt;
                    if (parsed && parsed->process_id == me) {
                        ::unlink((path_ / name).c_str());
                    }
                }
            }
            if (::rename(temporary.c_str(), (path_ / lock_name(me)).c_str()) != 0) {
                ::unlink(temporary.c_str());
                return false;
            }
            self.lock = std::move(fd);
            self.folder = path_;
        }
    }
    std::string data(sizeof(RecordHeader), '\0');
    RecordHeader header{record_magic,
                        record.process_id,
                        record.handle,
                        record.parent,
                        record.thread_id,
                        record.visible ? 1u : 0u,
                        record.created,
                        static_cast<std::uint32_t>(record.class_name.size()),
                        static_cast<std::uint32_t>(record.title.size())};
    std::memcpy(data.data(), &header, sizeof header);
    data.append(reinterpret_cast<const char*>(record.class_name.data()),
                record.class_name.size() * 2);
    data.append(reinterpret_cast<const char*>(record.title.data()), record.title.size() * 2);
    return write_atomically(path_, record_name(record.handle), data.data(), data.size());
}

void WindowDirectory::withdraw(std::uint64_t handle) const {
    ::unlink((path_ / record_name(handle)).c_str());
}

bool WindowDirectory::process_alive(std::uint32_t process_id) const {
    const std::filesystem::path lock_path = path_ / lock_name(process_id);
    OwnedFd fd(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        return false;
    }
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK;
    }
    return false; // nobody holds it: its program has ended
}

void WindowDirectory::remove_dead_process(std::uint32_t process_id) const {
    const std::filesystem::path lock_path = path_ / lock_name(process_id);
    OwnedFd fd(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            return; // alive after all (or just started again under the same id)
        }
        struct stat held {
        }, named{};
        if (::fstat(fd.get(), &held) == 0 && ::stat(lock_path.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino) {
            ::unlink(lock_path.c_str());
        }
    }
    for (const auto& name : entry_names(path_)) {
        if (name.size() > 1 && name[0] == 'w') {
            auto data = read_small_file(path_ / name);
            auto parsed = data ? parse_record(*data) : std::nullopt;
            if (parsed && parsed->process_id == process_id) {
                ::unlink((path_ / name).c_str());
            }
        }
    }
    ::unlink(socket_path(process_id).c_str());
}

std::optional<WindowRecord> WindowDirectory::find(std::uint64_t handle) const {
    auto data = read_small_file(path_ / record_name(handle));
    auto record = data ? parse_record(*data) : std::nullopt;
    if (!record || record->handle != handle) {
        return std::nullopt;
    }
    if (!process_alive(record->process_id)) {
        remove_dead_process(record->process_id);
        return std::nullopt;
    }
    return record;
}

std::vector<WindowRecord> WindowDirectory::list_others() const {
    const std::uint32_t me = static_cast<std::uint32_t>(::getpid());
    std::vector<WindowRecord> records;
    std::map<std::uint32_t, bool> alive;
    for (const auto& name : entry_names(path_)) {
        if (name.size() < 2 || name[0] != 'w') {
            continue;
        }
        auto data = read_small_file(path_ / name);
        auto record = data ? parse_record(*data) : std::nullopt;
        if (!record || record->process_id == me || name != record_name(record->handle)) {
            continue;
        }
        auto known = alive.find(record->process_id);
        if (known == alive.end()) {
            known = alive.emplace(record->process_id, process_alive(record->process_id)).first;
        }
        if (known->second) {
            records.push_back(std::move(*record));
        }
    }
    for (const auto& [process_id, lives] : alive) {
        if (!lives) {
            remove_dead_process(process_id);
        }
    }
    return records;
}

// The foreground record is rewritten in place under an exclusive lock and read under a shared
// one. Replacing it by rename, as the window records are, made the file system write the new file
// out at every activation (a tenth of a millisecond and often more). A lock is held for one write:
// a program that keeps it longer holds nobody up (see lock_briefly).
std::uint64_t WindowDirectory::foreground() const {
    OwnedFd fd(::open((path_ / foreground_name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        return 0;
    }
    // A record whose lock is not let go is read as it stands.
    const bool locked = lock_briefly(fd.get(), LOCK_SH);
    char text[max_foreground_size + 1] = {};
    const ssize_t got = ::pread(fd.get(), text, max_foreground_size, 0);
    if (locked) {
        ::flock(fd.get(), LOCK_UN);
    }
    return got > 0 ? std::strtoull(text, nullptr, 10) : 0;
}

bool WindowDirectory::set_foreground(std::uint64_t handle) const {
    const std::string text = std::to_string(handle) + "\n";
    OwnedFd fd(
        ::open((path_ / foreground_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd || !lock_briefly(fd.get(), LOCK_EX)) {
        // Something other than a file of ours stands there (a link), or a program holds the lock
        // and does not let go (stopped while writing): the record is replaced whole.
        return write_atomically(path_, foreground_name, text.data(), text.size());
    }
    const bool written = write_all_at(fd.get(), text.data(), text.size(), 0) &&
                         ::ftruncate(fd.get(), static_cast<off_t>(text.size())) == 0;
    ::flock(fd.get(), LOCK_UN);
    return written;
}

} // namespace ce
