/*
 * Opens files below the device root by relative path, starting from a descriptor of the root
 * folder taken once in the constructor. The kernel resolves the path through openat2, told not to
 * leave that folder; where the call does not exist, open_without_links walks the path itself. A
 * failure in the constructor shows only later, as EBADF from open.
 */
#include "ce/device/root_folder.h"

#include "ce/device/device_root.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace ce {
namespace {

int open_at(int folder, const char* name, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::openat(folder, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Without openat2 (kernels before 5.6): component by component, following no link at all.
int open_without_links(int root, const std::filesystem::path& relative, int flags, mode_t mode) {
    // A duplicate, since the loop replaces folder at each component and the caller's root must
    // stay open.
    OwnedFd folder(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!folder) {
        return -1;
    }
    const std::filesystem::path parent = relative.parent_path();
    for (const auto& part : parent) {
        const int next =
            open_at(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
        if (next < 0) {
            return -1;
        }
        folder.reset(next);
    }
    return open_at(folder.get(), relative.empty() ? "." : relative.filename().c_str(),
                   flags | O_NOFOLLOW, mode);
}

} // namespace

RootFolder::RootFolder()
    : path_(device_root()) {
    int fd;
    do {
        fd = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    fd_.reset(fd);
}

std::filesystem::path RootFolder::host(const std::filesystem::path& relative) const {
    return relative.empty() ? path_ : path_ / relative;
}

int RootFolder::open(const std::filesystem::path& relative, int flags, mode_t mode) const {
    if (!fd_) {
        errno = EBADF;
        return -1;
    }
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    // openat2 refuses a mode that the flags would not use.
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    // Ordinary links are followed as long as they stay beneath the root; an absolute path or one
    // that climbs out fails.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* name = relative.empty() ? "." : relative.c_str();
    long fd;
    // EAGAIN: a rename elsewhere in the tree raced the resolution; it is tried again.
    int attempts = 0;
    // EINTR is retried without limit, EAGAIN until its 16th failure.
    do {
        fd = ::syscall(SYS_openat2, fd_.get(), name, &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || (errno == EAGAIN && ++attempts < 16)));
    if (fd < 0 && errno == ENOSYS) {
        return open_without_links(fd_.get(), relative, flags | O_CLOEXEC, mode);
    }
    return static_cast<int>(fd);
}

OwnedFd RootFolder::open_parent(const std::filesystem::path& relative) const {
    // For a name directly in the root the parent path is empty, which open turns into ".", the
    // root itself.
    return OwnedFd(open(relative.parent_path(), O_PATH | O_DIRECTORY));
}

} // namespace ce
