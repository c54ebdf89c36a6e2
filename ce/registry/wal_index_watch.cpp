#include "ce/registry/wal_index_watch.h"

#include <atomic>
#include <cstring>

namespace ce {
namespace {

constexpr int region_size = 32 * 1024; // SQLite maps the index in regions of this size
constexpr std::size_t header_copy_size = 48;
constexpr std::size_t is_init_offset = 12; // "isInit": 1 once the index has been built

} // namespace

WalIndexWatch::WalIndexWatch(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap) {
        return;
    }
    // Without extending: the region exists once the connection has read in WAL mode, and stays
    // mapped until the connection closes.
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, region_size, 0, &region) == SQLITE_OK && region) {
        index_ = static_cast<const volatile std::uint8_t*>(region);
    }
}

std::optional<WalIndexWatch::Header> WalIndexWatch::read() const {
    if (!index_) {
        return std::nullopt;
    }
    Header header;
    // As SQLite reads it: a plain copy from the shared mapping, then a barrier.
    std::memcpy(header.data(), const_cast<const std::uint8_t*>(index_), header.size());
    std::atomic_thread_fence(std::memory_order_acquire);
    if (header[is_init_offset] == 0 ||
        std::memcmp(header.data(), header.data() + header_copy_size, header_copy_size) != 0) {
        return std::nullopt;
    }
    return header;
}

} // namespace ce
