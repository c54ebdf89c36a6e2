#include "skin_ui/app/startup_prefetch.h"

#include "ce/gdi/brush.h"

#include <system_error>

StartupPrefetch::StartupPrefetch() {
    try {
        maker_ = std::thread([] { GetStockObject(SYSTEM_FONT); });
    } catch (const std::system_error&) {
        // Without a second thread the start makes the font itself.
    }
}

StartupPrefetch::~StartupPrefetch() {
    if (maker_.joinable()) {
        maker_.join();
    }
}
