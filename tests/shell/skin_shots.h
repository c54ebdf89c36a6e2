// Frames of the built skin compared with golden pictures in tests/shell/default_skin. After a
// deliberate change of the skin or its art, look at the new pictures and renew them by running
// the test with HP_SKIN_SHOTS naming that folder.
#pragma once

#include "ce/display/screenshot.h"
#include "ce/display/surface.h"
#include "skin_ui/raster/rgb565.h"
#include "tests/support/png_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace skin_shots {

// Writes the frame into HP_SKIN_SHOTS (a folder), when that is set.
inline void keep(const ce::Surface& frame, const std::string& name) {
    if (const char* folder = std::getenv("HP_SKIN_SHOTS")) {
        EXPECT_TRUE(ce::write_rgb565_png(std::filesystem::path(folder) / (name + ".png"),
                                         frame.width(), frame.height(), frame.pitch(),
                                         frame.row(0)));
    }
}

// Transparent art drawn without its key would show the key colour.
inline std::size_t key_pixels(const ce::Surface& frame) {
    std::size_t count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            count += frame.row(y)[x] == transparent_rgb565 ? 1 : 0;
        }
    }
    return count;
}

inline void expect_golden(const ce::Surface& frame, const std::string& name) {
    const auto golden = test::read_png(std::filesystem::path(HP_SOURCE_DIR) /
                                       "tests/shell/default_skin" / (name + ".png"));
    ASSERT_TRUE(golden) << "no golden picture " << name;
    ASSERT_EQ(golden->width, frame.width());
    ASSERT_EQ(golden->height, frame.height());
    std::size_t different = 0;
    std::string first;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint32_t expected =
                golden->pixels[static_cast<std::size_t>(y) * golden->width + x];
            if (frame.row(y)[x] != test::rgb565_of(expected) && different++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(different, 0u) << name << ": first different pixel at " << first;
}

// Keeps the frame when asked, then checks it against its golden picture.
inline void check(const ce::Surface& frame, const std::string& name) {
    keep(frame, name);
    EXPECT_EQ(key_pixels(frame), 0u) << name;
    expect_golden(frame, name);
}

} // namespace skin_shots
