// The display as an SDL window of the frame's size, fed through an RGB565 streaming texture.
#pragma once

#include "ce/display/display_backend.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace ce {

class SdlInput;

class SdlBackend final : public DisplayBackend {
    struct Key {};

public:
    SdlBackend(Key);
    ~SdlBackend() override;

    // Null when SDL's video cannot start or the window cannot be made. The SDL window's input goes
    // to the device window, when one is given (sdl_input.h).
    static std::unique_ptr<SdlBackend> open(int width, int height, const std::string& title,
                                            HWND window = nullptr);

    bool present(const Surface& frame) override;

private:
    // The last frame again, after the window system exposed the window.
    void show_again();

    bool video_started_ = false;
    bool has_frame_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<SdlInput> input_;
};

} // namespace ce
