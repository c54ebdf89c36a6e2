#include "ce/kernel/mutex.h"

#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"
#include "ce/locale/utf8.h"
#include "ce/user/window_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

namespace ce {
namespace {

// One mutex as this process sees it, shared by all its handles. A named one holds its lock file
// exclusively while a thread of this process owns it, and its "open" file shared while open.
class MutexState {
public:
    MutexState() = default;
    MutexState(OwnedFd lock_file, OwnedFd open_file)
        : lock_file_(std::move(lock_file))
        , open_file_(std::move(open_file)) {}

    bool try_take(DWORD thread) {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            if (owner_ != thread) {
                return false;
            }
            ++count_;
            return true;
        }
        if (lock_file_ && ::flock(lock_file_.get(), LOCK_EX | LOCK_NB) != 0) {
            return false;
        }
        owner_ = thread;
        count_ = 1;
        return true;
    }

    bool release(DWORD thread) {
        std::lock_guard lock(mutex_);
        if (count_ == 0 || owner_ != thread) {
            return false;
        }
        if (--count_ == 0) {
            owner_ = 0;
            if (lock_file_) {
                ::flock(lock_file_.get(), LOCK_UN);
            }
        }
        return true;
    }

private:
    std::mutex mutex_;
    DWORD owner_ = 0;
    unsigned count_ = 0;
    OwnedFd lock_file_;
    OwnedFd open_file_;
};

class MutexObject : public KernelObject {
public:
    explicit MutexObject(std::shared_ptr<MutexState> state)
        : state_(std::move(state)) {}
    bool is_waitable() const override { return true; }
    bool try_acquire() override { return state_->try_take(current_thread_id()); }
    MutexState& state() { return *state_; }

private:
    std::shared_ptr<MutexState> state_;
};

// The named mutexes this process has open, by lock-file path.
struct NamedMutexes {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<MutexState>> open;
};

NamedMutexes& named_mutexes() {
    static NamedMutexes* table = new NamedMutexes; // process-wide
    return *table;
}

// A file name for a mutex name: letters, digits and '_' stay, every other unit is written as
// "-XXXX"; long names are cut and finished with a hash, so every name maps to one short file.
std::string file_name_for(std::u16string_view name) {
    std::string file;
    for (char16_t unit : name) {
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
            (unit >= u'0' && unit <= u'9') || unit == u'_') {
            file += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "-%04x", static_cast<unsigned>(unit));
            file += escaped;
        }
    }
    if (file.size() > 160) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char byte : file) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
        file = file.substr(0, 140) + suffix;
    }
    return file;
}

std::shared_ptr<MutexState> open_named(std::u16string_view name, bool* existed) {
    auto runtime = runtime_dir();
    if (!runtime) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::filesystem::path folder = *runtime / "mutexes";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastError(error_from_errno(errno));
        return nullptr;
    }
    const std::filesystem::path lock_path = folder / file_name_for(name);
    auto& table = named_mutexes();
    std::lock_guard lock(table.mutex);
    if (auto state = table.open[lock_path.native()].lock()) {
        *existed = true;
        return state;
    }
    OwnedFd lock_file(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    const std::string open_path = lock_path.native() + ".open";
    OwnedFd open_file(::open(open_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock_file || !open_file) {
        SetLastError(error_from_errno(errno));
        return nullptr;
    }
    // Whoever gets the "open" file exclusively is the first to open the mutex; everybody then
    // holds it shared while the mutex stays open.
    *existed = ::flock(open_file.get(), LOCK_EX | LOCK_NB) != 0;
    ::flock(open_file.get(), LOCK_SH);
    auto state = std::make_shared<MutexState>(std::move(lock_file), std::move(open_file));
    table.open[lock_path.native()] = state;
    return state;
}

} // namespace
} // namespace ce

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name) {
    std::shared_ptr<ce::MutexState> state;
    bool existed = false;
    if (name && *name) {
        state = ce::open_named(name, &existed);
        if (!state) {
            return nullptr;
        }
    } else {
        state = std::make_shared<ce::MutexState>();
    }
    if (initial_owner && !existed) {
        state->try_take(ce::current_thread_id());
    }
    HANDLE handle = ce::insert_handle(std::make_shared<ce::MutexObject>(std::move(state)));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = ce::lookup_handle_as<ce::MutexObject>(mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->state().release(ce::current_thread_id())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
