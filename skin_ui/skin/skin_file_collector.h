// Keeps the skin files a folder walk reports, without the skin "splash" (in any case), which is
// opened only by its name and never offered.
#pragma once

#include "platform/directory_walk.h"

class SkinFileCollector : public PathCollector {
public:
    bool on_file(const std::u16string& path) override;
    bool on_folder(const std::u16string& path) override;
};
