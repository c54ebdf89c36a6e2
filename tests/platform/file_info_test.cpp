/*
 * Compares what FileInfo reports for a missing path, a plain file and a folder with what was set
 * up on a scratch device. The device is made first in each test, because the paths are looked up
 * on it.
 */
#include "platform/file_info.h"

#include "ce/files/file_attributes.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/time.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

// Joins the two halves into one number that can be compared. The high half is widened before the
// shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t count_of(const DateTime& time) {
    const FILETIME value = time.file_time();
    return (std::uint64_t{value.dwHighDateTime} << 32) | value.dwLowDateTime;
}

TEST(FileInfo, AMissingFileHasNoFacts) {
    test::ScratchDevice device;
    const FileInfo missing(u"%my_documents%/missing.txt");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.attributes, 0xFFFFFFFFu);
    EXPECT_EQ(missing.last_error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(count_of(missing.created), 0u);
    EXPECT_EQ(count_of(missing.modified), 0u);
    EXPECT_EQ(missing.path, u"%my_documents%/missing.txt");

    // A missing folder on the way gives a different error from a missing file in a folder that
    // exists.
    EXPECT_EQ(FileInfo(u"\\Missing\\missing.txt").last_error, ERROR_PATH_NOT_FOUND);
}

TEST(FileInfo, AFileHasItsSizeAndLocalTimes) {
    test::ScratchDevice device;
    std::ofstream(device.host("Temp/seven.bin")) << "1234567";
    const FileInfo info(u"/temp/SEVEN.BIN");
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.attributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(info.last_error, ERROR_SUCCESS);
    EXPECT_EQ(info.size, 7u);

    struct stat host {};
    ASSERT_EQ(::stat(device.host("Temp/seven.bin").c_str(), &host), 0);
    // The host keeps the time in UTC while FileInfo gives local time, so the expected value takes
    // the same conversion.
    const FILETIME utc = ce::filetime_from_unix(host.st_mtim.tv_sec, host.st_mtim.tv_nsec);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(info.modified.file_time().dwLowDateTime, local.dwLowDateTime);
    EXPECT_EQ(info.modified.file_time().dwHighDateTime, local.dwHighDateTime);
    EXPECT_NE(count_of(info.created), 0u);
    // struct stat carries no creation time to compare with, so just the order of the two times is
    // checked.
    EXPECT_LE(count_of(info.created), count_of(info.modified));
}

TEST(FileInfo, AFolderMayBeNamedWithATrailingSeparator) {
    test::ScratchDevice device;
    const FileInfo folder(u"%windows%/Start Menu/");
    EXPECT_TRUE(folder.exists());
    EXPECT_EQ(folder.attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(folder.size, 0u);
    EXPECT_EQ(folder.path, u"%windows%/Start Menu/");
}

} // namespace
