/*
 * Opens a backend for a window and runs the frame cycle on it: Display::Create picks the size and
 * the backend, begin_frame readies the back buffer, and present passes it to the backend, the
 * frame file and the optional screenshot. Each present needs its own begin_frame. Once destroy has
 * run, both return false, since they test backend_.
 */
#include "ce/display/display.h"

#include "ce/display/display_settings.h"
#include "ce/display/headless_backend.h"
#include "ce/display/screenshot.h"
#include "ce/display/sdl_backend.h"
#include "ce/display/window_frame.h"
#include "ce/locale/utf8.h"

#include <array>

namespace ce {
namespace {

std::string window_title(HWND window) {
    if (window != nullptr) {
        std::array<char16_t, 256> text{};
        if (GetWindowTextW(window, text.data(), static_cast<int>(text.size())) > 0) {
            return to_utf8(text.data());
        }
    }
    return "device display";
}

std::unique_ptr<DisplayBackend> open_backend(int width, int height, HWND window) {
    bool explicitly = false;
    const auto kind = display_backend_kind(&explicitly);
    if (!kind) {
        return nullptr;
    }
    if (*kind == DisplayBackendKind::sdl) {
        if (auto sdl = SdlBackend::open(width, height, window_title(window), window)) {
            return sdl;
        }
        // Chosen by default only: a display server that does not answer means headless.
        if (explicitly) {
            return nullptr;
        }
    }
    return std::make_unique<HeadlessBackend>();
}

} // namespace

std::unique_ptr<DisplayBackend> open_display_backend(int width, int height, HWND window) {
    return open_backend(width, height, window);
}

Display::Display(Key, std::unique_ptr<DisplayBackend> backend, int width, int height,
                 std::unique_ptr<FrameFile> frame_file)
    : backend_(std::move(backend))
    , width_(width)
    , height_(height)
    , frame_file_(std::move(frame_file)) {}

Display::~Display() {
    destroy();
}

std::unique_ptr<Display> Display::Create(HWND window, DisplayConfig& config) {
    if (config.orientation < 0 || config.orientation > 3) {
        return nullptr;
    }
    const auto screen = screen_size();
    // Orientations 1 and 3 are quarter turns: a 480x640 screen takes frames of 640x480.
    const bool turned = config.orientation % 2 == 1;
    const int width = turned ? screen.height : screen.width;
    const int height = turned ? screen.width : screen.height;
    auto backend = open_backend(width, height, window);
    if (!backend) {
        return nullptr;
    }
    // Written only now, so that a failed Create leaves the caller's configuration as it was.
    config.width = width;
    config.height = height;
    if (config.swap_effect == 0) {
        config.swap_effect = 1;
    }
    auto display =
        std::make_unique<Display>(Key{}, std::move(backend), width, height, FrameFile::create());
    if (window != nullptr) {
        display->window_ = window;
        // The window gets a raw pointer to the backend, which the Display still owns, so destroy
        // must detach it before the backend goes.
        attach_window_display(window, display->backend_.get());
    }
    return display;
}

bool Display::begin_frame() {
    if (!backend_) {
        return false;
    }
    // Made once and then reused, so a later frame starts with the pixels the one before left.
    if (!back_ && !(back_ = MemorySurface::create(width_, height_))) {
        return false;
    }
    in_frame_ = true;
    return true;
}

bool Display::present(std::uint32_t) {
    if (!backend_ || !in_frame_) {
        return false;
    }
    in_frame_ = false;
    // Only the backend's answer is returned; a frame file or screenshot that cannot be written
    // does not fail the frame.
    const bool shown = backend_->present(*back_);
    if (frame_file_) {
        frame_file_->publish(*back_);
    }
    save_screenshot(*back_);
    return shown;
}

// May run more than once, as the destructor calls it again: window_ is cleared after detaching,
// and resetting an empty pointer does nothing. The back buffer stays allocated until the object
// goes.
void Display::destroy() {
    if (window_ != nullptr) {
        detach_window_display(window_);
        window_ = nullptr;
    }
    in_frame_ = false;
    backend_.reset();
    frame_file_.reset();
}

} // namespace ce
