/*
 * Keeps each display's latest frame in a file that other processes can read. FrameFile::create
 * clears out the files of dead processes and opens a new one, and publish overwrites it in place
 * with a header and then the pixel rows without padding. Readers scan the same folder, take the
 * owner's pid from each file name, skip dead owners and return the frame with the latest time.
 * Writer and reader meet only through the file, so header layout, name pattern and locking must
 * agree on both sides.
 */
#include "ce/display/frame_file.h"

#include "ce/device/device_root.h"
#include "ce/device/file_lock.h"
#include "ce/kernel/fd_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

namespace ce {
namespace {

constexpr std::uint32_t frame_magic = 0x46524D31; // "FRM1"
constexpr std::string_view prefix = "frame.";

// Stored as raw bytes at offset 0: four 4-byte fields and one 8-byte field, 24 bytes without
// padding. The pixels start right behind it.
struct FrameHeader {
    std::uint32_t magic;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t presents;
    std::uint64_t presented_at_ns;
};

// The monotonic clock is common to the processes of a running system and does not jump when the
// wall clock is set, so times written by different programs can be compared.
std::uint64_t monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// The process of a frame file's name "frame.<pid>.<n>".
std::optional<pid_t> pid_of(const std::string& file_name) {
    if (!file_name.starts_with(prefix)) {
        return std::nullopt;
    }
    const char* first = file_name.data() + prefix.size();
    const char* last = file_name.data() + file_name.size();
    pid_t pid = 0;
    auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end == last || *end != '.' || pid <= 0) {
        return std::nullopt;
    }
    // The serial is parsed only to check the shape of the name: "frame.1234.0" gives 1234, while
    // "frame.1234" and "frame.1234.0x" are ignored.
    unsigned serial = 0;
    auto [serial_end, serial_error] = std::from_chars(end + 1, last, serial);
    if (serial_error != std::errc() || serial_end != last) {
        return std::nullopt;
    }
    return pid;
}

// Signal 0 sends nothing and only tests for the process; EPERM means that it exists but may not be
// signalled.
bool alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::optional<PublishedFrame> read_frame_file(const std::filesystem::path& path, pid_t pid) {
    OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        return std::nullopt;
    }
    // Pairs with the exclusive lock in publish, so that header and pixels come from the same
    // frame.
    FileLock lock(fd.get(), LOCK_SH);
    FrameHeader header{};
    // The bounds are checked before the resize below and cap the buffer at 16384 x 16384 x 2
    // bytes, 512 MiB, whatever the header claims.
    if (!read_all_at(fd.get(), &header, sizeof header, 0) || header.magic != frame_magic ||
        header.width <= 0 || header.height <= 0 || header.width > 16384 || header.height > 16384) {
        return std::nullopt;
    }
    PublishedFrame frame;
    frame.pid = pid;
    frame.width = header.width;
    frame.height = header.height;
    frame.presented_at_ns = header.presented_at_ns;
    frame.presents = header.presents;
    frame.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
    if (!read_all_at(fd.get(), frame.pixels.data(), frame.pixels.size() * sizeof(std::uint16_t),
                     sizeof header)) {
        return std::nullopt;
    }
    return frame;
}

} // namespace

FrameFile::FrameFile(Key, OwnedFd fd, std::filesystem::path path)
    : fd_(std::move(fd))
    , path_(std::move(path)) {}

FrameFile::~FrameFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
}

std::unique_ptr<FrameFile> FrameFile::create() {
    auto folder = runtime_dir();
    if (!folder) {
        return nullptr;
    }
    // Files of ended processes go, and so, once, do those of an earlier process with our pid.
    static std::once_flag first_in_process;
    bool first = false;
    // Only the first call in the process may remove files bearing its own pid; after that they
    // belong to its own displays.
    std::call_once(first_in_process, [&] { first = true; });
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        auto pid = pid_of(entry.path().filename().string());
        if (pid && (!alive(*pid) || (first && *pid == ::getpid()))) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    // Atomic, so that displays created on different threads get different names, such as
    // "frame.1234.0" and "frame.1234.1".
    static std::atomic<unsigned> next_serial{0};
    auto path = *folder / (std::string(prefix) + std::to_string(::getpid()) + "." +
                           std::to_string(next_serial++));
    OwnedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return nullptr;
    }
    return std::make_unique<FrameFile>(Key{}, std::move(fd), std::move(path));
}

bool FrameFile::publish(const Surface& frame) {
    if (frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    FileLock lock(fd_.get(), LOCK_EX);
    // The count rises before anything is written, so a frame whose write fails still uses up a
    // number.
    const FrameHeader header{frame_magic, frame.width(), frame.height(), ++presents_,
                             monotonic_ns()};
    if (!write_all_at(fd_.get(), &header, sizeof header, 0)) {
        return false;
    }
    const auto row_bytes = static_cast<std::size_t>(frame.width()) * sizeof(std::uint16_t);
    // Rows without padding between them go in one write.
    const auto* first = reinterpret_cast<const std::uint8_t*>(frame.row(0));
    const auto* last = reinterpret_cast<const std::uint8_t*>(frame.row(frame.height() - 1));
    // True when the last row starts exactly where packed rows would put it: for 480 x 640, 960 x
    // 639 = 613440 bytes past the first.
    if (last == first + row_bytes * static_cast<std::size_t>(frame.height() - 1)) {
        if (!write_all_at(fd_.get(), first, row_bytes * static_cast<std::size_t>(frame.height()),
                          static_cast<off_t>(sizeof header))) {
            return false;
        }
    } else {
        for (int y = 0; y < frame.height(); ++y) {
            const off_t offset = static_cast<off_t>(sizeof header + row_bytes * y);
            if (!write_all_at(fd_.get(), frame.row(y), row_bytes, offset)) {
                return false;
            }
        }
    }
    const off_t end = static_cast<off_t>(sizeof header + row_bytes * frame.height());
    // Cuts off what a larger earlier frame left behind the new end; a 480 x 640 frame ends at 24 +
    // 614400 = 614424.
    return ::ftruncate(fd_.get(), end) == 0;
}

namespace {

// The newest frame among the files of live processes that `wanted` accepts.
template <typename Accept>
std::optional<PublishedFrame> newest_frame(Accept wanted) {
    auto folder = runtime_dir();
    if (!folder) {
        return std::nullopt;
    }
    std::optional<PublishedFrame> newest;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        auto pid = pid_of(entry.path().filename().string());
        if (!pid || !wanted(*pid) || !alive(*pid)) {
            continue;
        }
        auto frame = read_frame_file(entry.path(), *pid);
        // A file that cannot be read is passed over, and of two equal times the one found first
        // stays.
        if (frame && (!newest || frame->presented_at_ns > newest->presented_at_ns)) {
            newest = std::move(frame);
        }
    }
    return newest;
}

} // namespace

std::optional<PublishedFrame> read_published_frame(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    return newest_frame([pid](pid_t owner) { return owner == pid; });
}

std::optional<PublishedFrame> read_newest_published_frame() {
    return newest_frame([](pid_t) { return true; });
}

} // namespace ce
