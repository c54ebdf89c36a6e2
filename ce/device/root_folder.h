// The device root opened as a folder, for everything that writes into it: paths resolve beneath
// the root, so a link in any component that leads out of it (a "Temp" that points elsewhere) is
// refused with EXDEV, while links that stay inside the root are followed.
#pragma once

#include "ce/kernel/owned_fd.h"

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace ce {

class RootFolder {
public:
    // Opens device_root(); invalid, with errno set, when it cannot be opened.
    RootFolder();

    explicit operator bool() const { return static_cast<bool>(fd_); }
    const std::filesystem::path& path() const { return path_; }
    // The host path of a path relative to the root, for messages and error codes.
    std::filesystem::path host(const std::filesystem::path& relative) const;

    // open(2) of a path relative to the root (empty: the root itself), resolved beneath it. -1
    // with errno on failure.
    int open(const std::filesystem::path& relative, int flags, mode_t mode = 0) const;
    // The folder that holds the last component of `relative`, opened O_PATH beneath the root;
    // invalid, with errno set, on failure. The component itself is `relative.filename()`.
    OwnedFd open_parent(const std::filesystem::path& relative) const;

private:
    OwnedFd fd_;
    std::filesystem::path path_;
};

} // namespace ce
