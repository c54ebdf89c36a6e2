// A private X server for tests of the sdl display (Xvfb picks a free display number and reports
// it), and what it shows in a window, read back with ImageMagick's import.
#pragma once

#include "tests/support/png_image.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace test {

inline constexpr const char* xvfb_program = "/usr/bin/Xvfb";
inline constexpr const char* import_program = "/usr/bin/import";

class Xvfb {
public:
    // Starts the server and waits up to 15 s for its display number.
    Xvfb();
    // Ends the server.
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or nothing when the server did not start.
    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

// What the X server shows in the window of that name; the picture passes through the file.
std::optional<PngImage> capture_window(const std::string& display, const std::string& name,
                                       const std::filesystem::path& file);

} // namespace test
