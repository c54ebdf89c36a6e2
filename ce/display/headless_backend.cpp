/*
 * Accepts a frame when it has pixels and draws nothing.
 */
#include "ce/display/headless_backend.h"

namespace ce {

bool HeadlessBackend::present(const Surface& frame) {
    return frame.pixels() != nullptr;
}

} // namespace ce
