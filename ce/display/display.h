// The direct full-screen display of a window: the program draws each frame into the back buffer
// between begin_frame and present. Every presented frame is also kept in the runtime folder (for
// `ce-device screenshot`) and, when CE_SCREENSHOT names a file, written there as a PNG.
#pragma once

#include "ce/display/display_backend.h"
#include "ce/display/frame_file.h"
#include "ce/display/memory_surface.h"
#include "ce/user/window.h"

#include <cstdint>
#include <memory>

namespace ce {

// Orientation 0-3: the screen turned by 0, 90, 180 or 270 degrees.
struct DisplayConfig {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t orientation = 0;
    std::int32_t swap_effect = 1;
};

class Display {
    struct Key {};

public:
    Display(Key, std::unique_ptr<DisplayBackend> backend, int width, int height,
            std::unique_ptr<FrameFile> frame_file);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A display for the window in the configuration's orientation, on the backend CE_DISPLAY
    // chooses, of the CE_SCREEN size (width and height exchanged for orientations 1 and 3).
    // On success the configuration receives the values in force (a swap effect of 0 becomes 1);
    // null for an orientation outside 0-3 or when the backend cannot open.
    static std::unique_ptr<Display> Create(HWND window, DisplayConfig& config);

    // True when a back buffer is ready for drawing; false once the display is destroyed or when
    // its memory cannot be had. The back buffer is made at the first frame, so that a program's
    // first picture, drawn through its window, does not wait for it.
    bool begin_frame();
    // The surface to draw the frame into, once begin_frame returned true; valid until present.
    Surface& back_buffer() { return *back_; }
    // Shows what was drawn since begin_frame (flags: 0). False when no frame was begun.
    bool present(std::uint32_t flags = 0);
    // Closes the display; the object stays until its owner frees it.
    void destroy();

private:
    std::unique_ptr<DisplayBackend> backend_;
    int width_;
    int height_;
    std::unique_ptr<MemorySurface> back_;
    std::unique_ptr<FrameFile> frame_file_;
    HWND window_ = nullptr; // whose frames drawn through GDI go to this display meanwhile
    bool in_frame_ = false;
};

} // namespace ce
