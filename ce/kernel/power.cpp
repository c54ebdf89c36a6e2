/*
 * Keeps each power registration as a locked file and writes transition records into the queues
 * those files name. RequestPowerNotifications creates the file and hands its open descriptor, and
 * so the lock, to an object behind the returned handle; StopPowerNotifications removes that
 * handle. broadcast_power_transition lists the folder, deletes files without a holder and sends
 * one record to each queue name. The two sides meet only in the folder, so the head line that one
 * prints and the other scans must change together.
 */
#include "ce/kernel/power.h"

#include "ce/device/device_root.h"
#include "ce/device/region_lock.h"
#include "ce/kernel/fd_io.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/locale/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ce {
namespace {

// Registrations are files "reg-*" in this folder of the runtime folder, each holding a line with
// the kinds asked for (hex) and the queue's two bounds (decimal), then the queue's name (UTF-8).
// A broadcast opens the queue with those bounds, so that it never makes a queue unlike the
// reader's. The registering process keeps a shared lock on the file's first byte; a file nobody
// locks is left over from a process that died.
constexpr const char* registrations_folder = "power";
constexpr const char* registration_prefix = "reg-";

std::optional<std::filesystem::path> registrations() {
    auto runtime = runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    std::filesystem::path folder = *runtime / registrations_folder;
    // A folder that exists already is fine, but mkdir answers EEXIST for a plain file or a
    // symbolic link of that name too. The lstat below, which does not follow links, turns those
    // away.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return folder;
}

// An interrupted read is tried again; another error ends the text like the end of the file does,
// so the caller gets what was read so far and has to check its form itself.
std::string read_all(int fd) {
    std::string text;
    char chunk[512];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

// Owns the descriptor and the file of one registration. The lock lasts as long as the descriptor
// stays open, so this object's lifetime is the registration's.
class PowerNotification : public KernelObject {
public:
    PowerNotification(int fd, std::filesystem::path path)
        : fd_(fd)
        , path_(std::move(path)) {}
    ~PowerNotification() override {
        // The file goes before the descriptor: closing first would leave a moment in which a
        // broadcaster finds it unlocked. The error_code form keeps a failed removal from throwing
        // out of the destructor.
        std::error_code error;
        std::filesystem::remove(path_, error);
        ::close(fd_);
    }

private:
    int fd_;
    std::filesystem::path path_;
};

// Lays the record out by byte offset: message at 0, flags at 4, length at 8, name from 12. For the
// name "on" the length is (2 + 1) * 2 = 6 and the record has 18 bytes.
std::vector<std::byte> transition_record(DWORD state_flags, std::u16string_view state_name) {
    const DWORD message = PBT_TRANSITION;
    const DWORD length = static_cast<DWORD>((state_name.size() + 1) * sizeof(char16_t));
    std::vector<std::byte> record(3 * sizeof(DWORD) + length);
    std::memcpy(record.data(), &message, sizeof message);
    std::memcpy(record.data() + 4, &state_flags, sizeof state_flags);
    std::memcpy(record.data() + 8, &length, sizeof length);
    std::memcpy(record.data() + 12, state_name.data(), state_name.size() * sizeof(char16_t));
    return record; // the zero that ends the name is already there
}

} // namespace

PowerBroadcastResult broadcast_power_transition(DWORD state_flags, std::u16string_view state_name) {
    PowerBroadcastResult result;
    auto folder = registrations();
    if (!folder) {
        return result;
    }
    // The paths are gathered before the loop below deletes stale files, since a directory changed
    // during iteration may or may not show the change. An error while listing ends the list early,
    // and the files found until then are still served.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(*folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().rfind(registration_prefix, 0) == 0) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<std::byte> record = transition_record(state_flags, state_name);
    std::set<std::u16string> done;
    for (const auto& file : files) {
        const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A registration is locked before it gets its "reg-" name, so an unlocked file here is not
        // one still being set up and can be deleted.
        const bool live = region_locked_elsewhere(fd, 0);
        const std::string text = live ? read_all(fd) : std::string();
        ::close(fd);
        if (!live) {
            std::filesystem::remove(file, error);
            continue;
        }
        const std::size_t line_end = text.find('\n');
        if (line_end == std::string::npos) {
            continue;
        }
        unsigned kinds = 0;
        unsigned max_messages = 0;
        unsigned max_message = 0;
        // A head of "00000001 4 64" gives kinds 1, at most 4 messages and at most 64 bytes each. A
        // line without all three numbers is skipped and counted nowhere.
        if (std::sscanf(text.c_str(), "%x %u %u", &kinds, &max_messages, &max_message) != 3) {
            continue;
        }
        const std::u16string name = from_utf8(text.substr(line_end + 1));
        // The kind is tested before the name is noted: otherwise a registration that does not want
        // transitions would hide a later one of the same queue that does. A name is noted before
        // the write, so a queue that fails is not tried again through another file.
        if (!(kinds & PBT_TRANSITION) || !done.insert(name).second) {
            continue;
        }
        MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, max_messages, max_message, FALSE};
        HANDLE queue = CreateMsgQueue(name.c_str(), &options);
        if (!queue) {
            continue;
        }
        // The timeout of 0 makes a full queue fail at once. A queue without a reader counts as
        // neither delivered nor failed. The error is read before CloseMsgQueue, which could
        // replace it.
        if (WriteMsgQueue(queue, record.data(), static_cast<DWORD>(record.size()), 0, 0)) {
            ++result.delivered;
        } else if (GetLastError() != ERROR_PIPE_NOT_CONNECTED) {
            ++result.failed;
        }
        CloseMsgQueue(queue);
    }
    return result;
}

} // namespace ce

HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags) {
    auto end = ce::msg_queue_end(queue);
    if (!end || !end->read_access) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto folder = ce::registrations();
    if (!folder) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Written under a name the broadcaster ignores, locked, then renamed into place, so that a
    // registration is never seen half made or unlocked.
    std::string pending = (*folder / "new-XXXXXX").string();
    // mkostemp writes the name it chose back into `pending`, which the final name, the rename and
    // the unlink then use.
    const int fd = ::mkostemp(pending.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    // The longest head is 8 hex digits, two numbers of 10 digits, two spaces and the line end: 31
    // characters and the zero.
    char head[48];
    std::snprintf(head, sizeof head, "%08x %u %u\n", static_cast<unsigned>(flags),
                  static_cast<unsigned>(end->max_messages),
                  static_cast<unsigned>(end->max_message));
    // Drops the four characters of "new-" and keeps the rest: "new-Ab12Cd" becomes "reg-Ab12Cd".
    const std::filesystem::path final_path =
        *folder /
        (ce::registration_prefix + std::filesystem::path(pending).filename().string().substr(4));
    if (!ce::lock_region(fd, 0, ce::RegionLock::shared, false) ||
        !ce::write_all(fd, head + ce::to_utf8(end->name)) ||
        ::rename(pending.c_str(), final_path.c_str()) != 0) {
        // Saved first, because unlink and close may overwrite errno. No object owns the descriptor
        // yet, so it is closed by hand.
        const int error = errno;
        ::unlink(pending.c_str());
        ::close(fd);
        SetLastError(ce::error_from_errno(error));
        return nullptr;
    }
    return ce::insert_handle(std::make_shared<ce::PowerNotification>(fd, final_path));
}

DWORD StopPowerNotifications(HANDLE notifications) {
    // The type is checked first, so that a handle of another kind is refused and not removed from
    // the table.
    if (!ce::lookup_handle_as<ce::PowerNotification>(notifications)) {
        return ERROR_INVALID_HANDLE;
    }
    ce::remove_handle(notifications);
    return ERROR_SUCCESS;
}
