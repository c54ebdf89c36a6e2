/*
 * Turns RGB565 pixels into a PNG file and puts it in place in one step. write_rgb565_png checks
 * the target, expands the pixels to RGB, encodes them, writes a temporary file in the target's
 * folder and renames it over the target, so that a reader of that name finds the old picture or
 * the new one, not half of one. save_screenshot calls it for a frame when CE_SCREENSHOT is set and
 * reports failures on standard error.
 */
#include "ce/display/screenshot.h"

#include "ce/display/display_settings.h"
#include "ce/gdi/png_file.h"
#include "ce/kernel/fd_io.h"
#include "ce/kernel/owned_fd.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace ce {
namespace {

// Returns false so that callers can report and leave in one statement; the reason is dropped when
// no string was given.
bool fail(std::string* failure, std::string reason) {
    if (failure != nullptr) {
        *failure = std::move(reason);
    }
    return false;
}

std::string system_error_text(int error) {
    return std::generic_category().message(error);
}

std::vector<std::uint8_t> rgb_of(int width, int height, int pitch, const std::uint16_t* pixels) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    auto* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, not pixels, so the row is found through a byte pointer.
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const unsigned value = row[x];
            // Each channel's top bits are repeated in its low bits to reach the full range: red 31
            // becomes 248 | 7 = 255, where the shift alone would stop at 248.
            const unsigned r = value >> 11;
            const unsigned g = (value >> 5) & 0x3F;
            const unsigned b = value & 0x1F;
            *out++ = static_cast<std::uint8_t>((r << 3) | (r >> 2));
            *out++ = static_cast<std::uint8_t>((g << 2) | (g >> 4));
            *out++ = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        }
    }
    return rgb;
}

// ".NAME.<16 random hex digits>.part": nobody can plant a file or link there beforehand.
std::optional<std::string> temporary_name(const std::string& name) {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        return std::nullopt;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    return "." + name + "." + digits + ".part";
}

} // namespace

bool write_rgb565_png(const std::filesystem::path& file, int width, int height, int pitch,
                      const std::uint16_t* pixels, std::string* failure) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return fail(failure, "no pixels");
    }
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return fail(failure, "not a file name");
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The later steps work relative to this handle, so they reach the same folder even if its path
    // is renamed meanwhile.
    const OwnedFd directory(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory) {
        return fail(failure, system_error_text(errno));
    }
    struct stat target {};
    // Links are not followed: an existing symlink, folder or device is refused, while a missing
    // target is no error.
    if (::fstatat(directory.get(), name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(target.st_mode)) {
            return fail(failure, "not a regular file");
        }
    } else if (errno != ENOENT) {
        return fail(failure, system_error_text(errno));
    }

    const auto png = encode_png(width, height, 3, rgb_of(width, height, pitch, pixels).data());
    if (png.empty()) {
        return fail(failure, "cannot encode the frame");
    }
    for (;;) {
        const auto temporary = temporary_name(name);
        if (!temporary) {
            return fail(failure, system_error_text(errno));
        }
        // O_EXCL makes the call fail with EEXIST when the name is taken, and the loop then draws
        // another one.
        const OwnedFd out(::openat(directory.get(), temporary->c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out) {
            if (errno == EEXIST) {
                continue;
            }
            return fail(failure, system_error_text(errno));
        }
        if (!write_all(out.get(), png.data(), png.size()) ||
            ::renameat(directory.get(), temporary->c_str(), directory.get(), name.c_str()) != 0) {
            // Saved first, because unlinkat may overwrite errno.
            const int error = errno;
            ::unlinkat(directory.get(), temporary->c_str(), 0);
            return fail(failure, system_error_text(error));
        }
        return true;
    }
}

void save_screenshot(const Surface& frame) {
    const auto file = screenshot_path();
    if (!file) {
        return;
    }
    std::string failure;
    const bool written = write_rgb565_png(*file, frame.width(), frame.height(), frame.pitch(),
                                          frame.pixels(), &failure);
    // The last message is shared by all calls: the same failure is printed once in a row, and a
    // success clears it, so that a failure that comes back is told again.
    static std::mutex mutex;
    static std::optional<std::string> last_told;
    std::lock_guard lock(mutex);
    if (written) {
        last_told.reset();
        return;
    }
    std::string told = file->string() + ": " + failure;
    if (last_told != told) {
        std::fprintf(stderr, "CE_SCREENSHOT: cannot write %s\n", told.c_str());
        last_told = std::move(told);
    }
}

} // namespace ce
