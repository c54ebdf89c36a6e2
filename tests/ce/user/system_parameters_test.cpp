/*
 * Checks that SystemParametersInfoW takes the platform type from the CE_PLATFORM environment
 * variable, answers PocketPC when it is unset, and fails for a short buffer or SPI_GETOEMINFO.
 */
#include "ce/kernel/last_error.h"
#include "ce/user/system_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::u16string platform_type() {
    char16_t buffer[200] = {};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof buffer, buffer, 0));
    return buffer;
}

TEST(SystemParameters, PlatformTypeComesFromTheDeviceSetting) {
    ::unsetenv("CE_PLATFORM");
    EXPECT_EQ(platform_type(), u"PocketPC");
    ::setenv("CE_PLATFORM", "SmartPhone", 1);
    EXPECT_EQ(platform_type(), u"SmartPhone");

    // Four units are 8 bytes, while SmartPhone with its terminator needs 11 units, or 22 bytes.
    char16_t small[4];
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof small, small, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ::unsetenv("CE_PLATFORM");

    char16_t buffer[200];
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
}

} // namespace
