// A look at the header of an SQLite database's wal-index (the shared memory in its "-shm" file),
// which tells without a system call whether any connection of any process has committed since
// the last look.
//
// The wal-index begins with two copies of a 48-byte header (offsets 0 and 48). A commit rewrites
// both (the change counter, the last valid frame and checksums, the salts after a restart), so a
// header that still equals one seen before means nothing was committed in between. A writer
// updates the copies one after the other; copies that differ mean a commit is being published.
//
// The watch reads SQLite's own mapping of the index through the connection's file, and never
// opens the "-shm" file itself: closing a descriptor of that file would drop every POSIX lock the
// process holds on it, SQLite's included, and another process would then take the index for
// abandoned and truncate it.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>

namespace ce {

class WalIndexWatch {
public:
    using Header = std::array<std::uint8_t, 96>;

    // Watches nothing: every read reports nothing.
    WalIndexWatch() = default;
    // Watches the index of the connection's main database, which must be in WAL mode and have
    // been read from already. The watch must not outlive the connection. When the index cannot be
    // reached the watch watches nothing.
    explicit WalIndexWatch(sqlite3* db);

    bool watching() const { return index_ != nullptr; }

    // Both header copies as they stand; nothing when nothing is watched, the index is not yet
    // initialised or a commit is halfway through publishing its header.
    std::optional<Header> read() const;

private:
    const volatile std::uint8_t* index_ = nullptr;
};

} // namespace ce
