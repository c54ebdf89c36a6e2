/*
 * Covers making, removing, moving and inspecting files and folders by device path, together with
 * the last errors of the refused calls. Plain tests work on a scratch device and confirm results
 * through its host paths. The LinkedOutside fixture swaps one device folder for a link that leaves
 * the root, to separate what may be read through it from what may be changed. Last errors are read
 * directly after the failing call.
 */
#include "ce/files/file_system.h"

#include "ce/files/file_attributes.h"
#include "ce/files/file_handle.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(FileSystem, FoldersAreMadeAndRemovedWithThePlatformsErrors) {
    test::ScratchDevice device;
    EXPECT_TRUE(CreateDirectoryW(u"\\Temp\\Cache", nullptr));
    struct stat info {};
    ASSERT_EQ(::stat(device.host("Temp/Cache").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The folder is accessible to its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The same folder in another case counts as the same name.
    EXPECT_FALSE(CreateDirectoryW(u"\\temp\\cache", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(u"\\Missing\\Cache", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // An empty path is treated as not found, while the root counts as a folder that already
    // exists.
    EXPECT_FALSE(CreateDirectoryW(u"", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(CreateDirectoryW(u"\\", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    std::ofstream(device.host("Temp/Cache/x")) << "x";
    EXPECT_FALSE(RemoveDirectoryW(u"\\Temp\\Cache"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // DeleteFileW is for files; a folder is refused with ERROR_ACCESS_DENIED whether or not it is
    // empty.
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\Cache"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileW(u"\\TEMP\\CACHE\\X"));
    // The call before removed the file under an upper-case spelling, so the stored spelling now
    // finds nothing. That also leaves the folder empty for RemoveDirectoryW.
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\Cache\\x"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RemoveDirectoryW(u"\\Temp\\Cache"));
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/Cache")));
    // The root itself must survive, since every device path resolves beneath it.
    EXPECT_FALSE(RemoveDirectoryW(u"\\"));
    EXPECT_TRUE(std::filesystem::exists(device.root()));
}

TEST(FileSystem, MoveNeverReplacesAnExistingName) {
    test::ScratchDevice device;
    std::ofstream(device.host("Temp/a")) << "a";
    std::ofstream(device.host("Temp/b")) << "b";
    // A POSIX rename would silently replace b, so the refusal needs more than passing the call on
    // to the host.
    EXPECT_FALSE(MoveFileW(u"\\Temp\\a", u"\\Temp\\b"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileW(u"\\Temp\\a", u"\\My Documents\\c"));
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/a")));
    EXPECT_TRUE(std::filesystem::exists(device.host("My Documents/c")));
    // The source has moved away, so this reports the missing source and not the unused target
    // name.
    EXPECT_FALSE(MoveFileW(u"\\Temp\\a", u"\\Temp\\d"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(MoveFileW(u"\\Temp", u"\\Temp2")); // folders move too
    EXPECT_TRUE(std::filesystem::exists(device.host("Temp2/b")));
}

// A folder of the device root linked to a folder outside it.
class LinkedOutside : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(outside_ / "sub");
        std::ofstream(outside_ / "precious") << "precious";
        // Removing a folder this way works only while it is empty, so nothing may be put in Temp
        // before this step.
        std::filesystem::remove(device_.host("Temp"));
        std::filesystem::create_directory_symlink(outside_, device_.host("Temp"));
    }
    // The outside folder lies next to the device root, not in it, and so needs its own cleanup.
    void TearDown() override { std::filesystem::remove_all(outside_); }

    test::ScratchDevice device_;
    // Built from device_, which must therefore stay declared above it, as members are initialised
    // in declaration order.
    const std::filesystem::path outside_ =
        device_.root().parent_path() / (device_.root().filename().string() + "-outside");
};

TEST_F(LinkedOutside, NoWriteReachesThroughTheLink) {
    for (DWORD creation : {CREATE_NEW, CREATE_ALWAYS, OPEN_ALWAYS}) {
        SCOPED_TRACE(creation);
        // Even with read access only, these modes would create a file outside the root, so they
        // are refused like a write.
        EXPECT_EQ(CreateFileW(u"\\Temp\\new.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, creation,
                              0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(CreateFileW(u"\\Temp\\precious", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CreateDirectoryW(u"\\Temp\\made", nullptr));
    EXPECT_FALSE(RemoveDirectoryW(u"\\Temp\\sub"));
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\precious"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    std::ofstream(device_.host("inside")) << "inside";
    // Moves are refused both ways: one would add a name outside the root, the other would take one
    // away.
    EXPECT_FALSE(MoveFileW(u"\\inside", u"\\Temp\\inside"));
    EXPECT_FALSE(MoveFileW(u"\\Temp\\precious", u"\\taken"));

    // Counts the entries left outside: sub and precious, so nothing was added or removed.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(outside_),
                                                 std::filesystem::directory_iterator())
                  .size(),
              2u);
    EXPECT_TRUE(std::filesystem::is_directory(outside_ / "sub"));
    EXPECT_TRUE(std::filesystem::exists(device_.host("inside")));
    EXPECT_FALSE(std::filesystem::exists(device_.host("taken")));

    // The link itself is a name of the root: it may go.
    EXPECT_TRUE(DeleteFileW(u"\\Temp"));
    EXPECT_TRUE(std::filesystem::exists(outside_ / "precious"));
}

TEST_F(LinkedOutside, ReadsFollowTheLinkAndLinksInsideTheRootAreWritten) {
    HANDLE reader = CreateFileW(u"\\Temp\\precious", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    // The relative target resolves from the folder holding the link, so Docs leads to My Documents
    // inside the same root and writing through it is allowed.
    std::filesystem::create_directory_symlink("My Documents", device_.host("Docs"));
    HANDLE writer = CreateFileW(u"\\Docs\\note.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    EXPECT_TRUE(CreateDirectoryW(u"\\Docs\\Contacts", nullptr));
    EXPECT_TRUE(std::filesystem::exists(device_.host("My Documents/note.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(device_.host("My Documents/Contacts")));
}

TEST(FileSystem, AttributesOfFilesFoldersAndMissingPaths) {
    test::ScratchDevice device;
    std::ofstream(device.host("Temp/f.txt")) << "123";
    EXPECT_EQ(GetFileAttributesW(u"\\Temp"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\F.TXT"), FILE_ATTRIBUTE_NORMAL);
    // Without write permission the file reports READONLY in place of NORMAL; the two are not
    // combined.
    std::filesystem::permissions(device.host("Temp/f.txt"), std::filesystem::perms::owner_read);
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\f.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Here the parent folder is missing as well, which changes the error from file to path not
    // found.
    EXPECT_EQ(GetFileAttributesW(u"\\Missing\\missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(u"\\Temp\\f.txt", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_FALSE(GetFileAttributesExW(u"\\Temp\\missing", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileSystem, DiskSpaceIsTheHostVolumes) {
    test::ScratchDevice device;
    ULARGE_INTEGER free_to_caller{}, total{}, total_free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"\\Temp", &free_to_caller, &total, &total_free));
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(device.host("Temp").c_str(), &volume), 0);
    // POSIX counts f_blocks in units of f_frsize, so their product is the size in bytes.
    EXPECT_EQ(total.QuadPart, ULONGLONG{volume.f_blocks} * volume.f_frsize);
    EXPECT_GT(total.QuadPart, 0u);
    // Free space can change between the two queries, so it is checked only by order. The caller's
    // share may be smaller because a volume can hold blocks in reserve.
    EXPECT_LE(free_to_caller.QuadPart, total_free.QuadPart);
    EXPECT_LE(total_free.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceExW(u"\\Missing", nullptr, &total, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

} // namespace
