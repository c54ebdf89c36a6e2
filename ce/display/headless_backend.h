// The display without a screen: frames are kept only where the display keeps every frame (its
// frame file and CE_SCREENSHOT).
#pragma once

#include "ce/display/display_backend.h"

namespace ce {

class HeadlessBackend final : public DisplayBackend {
public:
    bool present(const Surface& frame) override;
};

} // namespace ce
