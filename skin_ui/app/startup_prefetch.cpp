#include "skin_ui/app/startup_prefetch.h"

#include "ce/display/display_settings.h"
#include "ce/display/surface.h"
#include "ce/gdi/brush.h"
#include "ce/kernel/helper_thread.h"

#include <cstddef>
#include <system_error>

namespace {

constexpr int screen_pictures = 3;

// Pictures of the screen's size, 16 bits a pixel, in either orientation.
std::size_t screen_picture_bytes() {
    const ce::ScreenSize screen = ce::screen_size();
    return static_cast<std::size_t>(ce::surface_pitch(screen.width)) *
           static_cast<std::size_t>(screen.height);
}

} // namespace

StartupPrefetch::StartupPrefetch()
    : pictures_(screen_picture_bytes(), screen_pictures) {
    try {
        maker_ = ce::start_helper_thread([this] {
            GetStockObject(SYSTEM_FONT);
            {
                std::unique_lock lock(mutex_);
                told_.wait(lock, [this] { return pictures_wanted_ || ending_; });
                if (!pictures_wanted_) {
                    return;
                }
            }
            pictures_.make();
        });
    } catch (const std::system_error&) {
        // Without a second thread the start makes everything itself.
    }
}

void StartupPrefetch::make_pictures() {
    {
        std::lock_guard lock(mutex_);
        pictures_wanted_ = true;
    }
    told_.notify_one();
}

StartupPrefetch::~StartupPrefetch() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    told_.notify_one();
    pictures_.stop();
    if (maker_.joinable()) {
        maker_.join();
    }
}
