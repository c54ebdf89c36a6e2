// The last frame each display presented, kept in the runtime folder as "frame.<pid>.<n>" (one file
// per display of the process), so that a tool outside the program (`ce-device screenshot`) can
// save what the display shows. A display's file goes with it.
#pragma once

#include "ce/display/surface.h"
#include "ce/kernel/owned_fd.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ce {

class FrameFile {
    struct Key {};

public:
    FrameFile(Key, OwnedFd fd, std::filesystem::path path);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    // A new frame file of this process; null when the runtime folder cannot be used. Files left
    // by processes that have ended are cleared away.
    static std::unique_ptr<FrameFile> create();

    // Replaces the kept frame with the surface's pixels and counts it.
    bool publish(const Surface& frame);

    const std::filesystem::path& path() const { return path_; }

private:
    OwnedFd fd_;
    std::filesystem::path path_;
    std::uint32_t presents_ = 0;
};

struct PublishedFrame {
    pid_t pid = 0;
    int width = 0;
    int height = 0;
    std::uint64_t presented_at_ns = 0; // CLOCK_MONOTONIC
    std::uint32_t presents = 0;        // frames this display presented so far, this one included
    std::vector<std::uint16_t> pixels; // rows of `width` pixels, no padding
};

// The frame presented last by the given process's displays.
std::optional<PublishedFrame> read_published_frame(pid_t pid);
// The frame presented last by any live process of this device.
std::optional<PublishedFrame> read_newest_published_frame();

} // namespace ce
