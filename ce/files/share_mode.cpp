#include "ce/files/share_mode.h"

#include "ce/device/file_lock.h"
#include "ce/device/region_lock.h"
#include "ce/files/file_handle.h"

#include <cerrno>
#include <limits>

namespace ce {
namespace {

// Bytes at the very end of the largest possible file, where no data is ever written.
constexpr off_t mark_base = std::numeric_limits<off_t>::max() - 4;
constexpr off_t reads_mark = mark_base;
constexpr off_t writes_mark = mark_base + 1;
constexpr off_t denies_read_mark = mark_base + 2;
constexpr off_t denies_write_mark = mark_base + 3;

} // namespace

bool claim_share_mode(int fd, bool reads, bool writes, DWORD share_mode) {
    if (!reads && !writes) {
        return true; // an open that neither reads nor writes shares with everyone
    }
    const bool denies_read = (share_mode & FILE_SHARE_READ) == 0;
    const bool denies_write = (share_mode & FILE_SHARE_WRITE) == 0;
    const FileLock guard(fd, LOCK_EX); // while the marks are checked and set
    if ((reads && region_locked_elsewhere(fd, denies_read_mark)) ||
        (writes && region_locked_elsewhere(fd, denies_write_mark)) ||
        (denies_read && region_locked_elsewhere(fd, reads_mark)) ||
        (denies_write && region_locked_elsewhere(fd, writes_mark))) {
        return false;
    }
    const auto mark = [fd](bool wanted, off_t byte) {
        return !wanted || lock_region(fd, byte, RegionLock::shared, false);
    };
    if (!mark(reads, reads_mark) || !mark(writes, writes_mark) ||
        !mark(denies_read, denies_read_mark) || !mark(denies_write, denies_write_mark)) {
        // Only a descriptor that cannot read refuses a shared lock: it goes unmarked.
        for (off_t byte = mark_base; byte < mark_base + 4; ++byte) {
            unlock_region(fd, byte);
        }
    }
    return true;
}

} // namespace ce
