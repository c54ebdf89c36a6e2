#include "ce/display/sdl_backend.h"

#include <cstdio>

#include "ce/display/sdl_input.h"
#include "ce/display/sdl_library.h"

namespace ce {

SdlBackend::SdlBackend(Key) {}

SdlBackend::~SdlBackend() {
    input_.reset();
    const sdl::Library* sdl = sdl::loaded();
    if (sdl == nullptr) {
        return;
    }
    if (texture_ != nullptr) {
        sdl->DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        sdl->DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        sdl->DestroyWindow(window_);
    }
    if (video_started_) {
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
        // Nobody uses SDL any more: let go of what it holds for the whole process too (its
        // session-bus connection among them).
        if (sdl->WasInit(SDL_INIT_EVERYTHING) == 0) {
            sdl->Quit();
        }
    }
}

std::unique_ptr<SdlBackend> SdlBackend::open(int width, int height, const std::string& title,
                                             HWND window) {
    const sdl::Library* sdl = sdl::load();
    if (sdl == nullptr) {
        return nullptr;
    }
    auto backend = std::make_unique<SdlBackend>(Key{});
    // Video is counted by SDL per subsystem, so other users of SDL in the process (message
    // boxes, input) keep theirs.
    // Frames are copied, not composed: the software renderer is enough and needs no GL driver.
    // Its window framebuffer is the video driver's own too: left to choose, SDL would load and
    // probe a GL driver (with threads of its own) to decide.
    sdl->SetHint(SDL_HINT_RENDER_DRIVER, "software");
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl display: no video: %s\n", sdl->GetError());
        return nullptr;
    }
    backend->video_started_ = true;
    backend->width_ = width;
    backend->height_ = height;
    backend->window_ = sdl->CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (backend->window_ == nullptr) {
        std::fprintf(stderr, "sdl display: no window: %s\n", sdl->GetError());
        return nullptr;
    }
    backend->renderer_ = sdl->CreateRenderer(backend->window_, -1, 0);
    if (backend->renderer_ == nullptr) {
        backend->renderer_ = sdl->CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (backend->renderer_ == nullptr) {
        return nullptr;
    }
    backend->texture_ = sdl->CreateTexture(backend->renderer_, SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
    if (backend->texture_ == nullptr) {
        return nullptr;
    }
    if (window != nullptr) {
        SdlBackend* shown = backend.get();
        backend->input_ = std::make_unique<SdlInput>(sdl->GetWindowID(backend->window_), window,
                                                     [shown] { shown->show_again(); });
    }
    return backend;
}

bool SdlBackend::present(const Surface& frame) {
    const sdl::Library* sdl = sdl::loaded();
    if (sdl == nullptr || frame.width() != width_ || frame.height() != height_ ||
        frame.pixels() == nullptr) {
        return false;
    }
    if (sdl->UpdateTexture(texture_, nullptr, frame.pixels(), frame.pitch()) != 0 ||
        sdl->RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        return false;
    }
    sdl->RenderPresent(renderer_);
    has_frame_ = true;
    // Lets the window system hear from SDL (exposure, mapping); the events themselves stay
    // queued for the input layer.
    sdl->PumpEvents();
    return true;
}

void SdlBackend::show_again() {
    const sdl::Library* sdl = sdl::loaded();
    if (sdl == nullptr || !has_frame_ ||
        sdl->RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        return;
    }
    sdl->RenderPresent(renderer_);
}

} // namespace ce
