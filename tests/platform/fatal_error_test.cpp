/*
 * Runs fatal_error in a forked child, then checks from the parent the exit code and what is left
 * in the log file. With the registry value Log set to 1 the file must hold the earlier output and
 * one closing line; with the log off no file may appear. Each test has its own scratch device,
 * which holds the log file.
 */
#include "platform/fatal_error.h"

#include "ce/device/device_root.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

// Puts the low byte of each unit first, as the log file stores it: 'G' (0x0047) becomes 47 00.
std::string utf16_bytes(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class FatalError : public testing::Test {
protected:
    void SetUp() override {
        // The ending statement runs in a child forked right there, on this device.
        GTEST_FLAG_SET(death_test_style, "fast");
        get_log(); // notices the fresh device: the log is off
    }

    std::filesystem::path log_file() const {
        return ce::host_path(u"\\Temp\\" + expand_path(u"%app_name%.txt"));
    }

    test::ScratchDevice device_;
};

TEST_F(FatalError, WritesTheGluckLineFlushesAndExitsWithZero) {
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    get_log() << "started\n";
    EXPECT_EXIT(fatal_error(u"get_app_path()", u"path is more then MAX_PATH long"),
                testing::ExitedWithCode(0), "");

    std::ifstream in(log_file(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The file opens with FF FE, the little-endian UTF-16 byte order mark, which stands outside
    // the converted text.
    EXPECT_EQ(bytes, "\xFF\xFE" + utf16_bytes(u"started\nGluck: path is more then MAX_PATH long "
                                              u"@ get_app_path()\n"));
}

TEST_F(FatalError, WithTheLogOffEndsWithoutATrace) {
    EXPECT_EXIT(fatal_error(u"", u"broken"), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(log_file()));
}

} // namespace
