/*
 * Drives CreateFileW, ReadFile, WriteFile, SetFilePointer and CloseHandle on device paths and
 * compares the outcome with the host files behind them. Each test builds its own scratch device,
 * opens handles through the open helper or CreateFileW directly, and checks the returned value,
 * the last error and the bytes left on the host. The cases cover creation modes, positions, access
 * rights, links, special files and sharing between handles. Handles are closed before the final
 * contents are compared.
 */
#include "ce/files/file_handle.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "tests/support/host_file.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Shares reading only, so a second open for writing through this helper is refused while the first
// handle is still open.
HANDLE open(const char16_t* path, DWORD access, DWORD creation) {
    return CreateFileW(path, access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Makes a single read from the current position, so it returns at most 256 bytes and moves the
// position by the number returned. An empty string means the read succeeded at the end of the
// file.
std::string read_all(HANDLE file) {
    char buffer[256];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    return std::string(buffer, got);
}

TEST(FileHandle, CreationDispositionsAndTheirLastErrors) {
    test::ScratchDevice device;
    const auto file = device.host("Temp/a.txt");
    struct Case {
        const char* name;
        bool exists_before;
        DWORD creation;
        bool opens;
        DWORD error;
        const char* after; // contents afterwards, null when there is no file
    };
    // The error column matters for successful opens too: CREATE_ALWAYS and OPEN_ALWAYS succeed on
    // an existing file but report ERROR_ALREADY_EXISTS. That is how a caller tells a new file from
    // an old one.
    const Case cases[] = {
        {"create new, missing", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
        {"create new, existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {"create always, missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {"create always, existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"open existing, missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"open existing, existing", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        {"open always, missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"open always, existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {"truncate existing, missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND,
         nullptr},
        {"truncate existing, existing", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same path, so what the previous one left must go first. Removing a
        // missing file is no error here.
        std::filesystem::remove(file);
        if (c.exists_before) {
            test::put_file(file, "old");
        }
        // A value none of the cases expects, so a successful open has to set ERROR_SUCCESS itself
        // rather than leave the last error alone.
        SetLastError(12345);
        HANDLE handle = open(u"\\Temp\\a.txt", GENERIC_WRITE, c.creation);
        // Compared before CloseHandle and the host checks, which could change the last error.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens);
        if (handle != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(handle));
        }
        EXPECT_EQ(std::filesystem::exists(file), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(test::file_contents(file), c.after);
        }
    }
    // A missing parent folder is told apart from a missing file, which gives ERROR_FILE_NOT_FOUND
    // in the table above.
    EXPECT_EQ(open(u"\\NoSuchFolder\\a.txt", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Zero is none of the creation modes, and it is rejected even though the last case left the
    // file in place.
    EXPECT_EQ(open(u"\\Temp\\a.txt", GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FileHandle, ReadsWritesAndMovesThePosition) {
    test::ScratchDevice device;
    const std::size_t handles_before = ce::open_handle_count();
    // The existing folder is found whatever its case, while the new file keeps the spelling it was
    // created with.
    HANDLE file = open(u"\\temp\\DATA.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(std::filesystem::exists(device.host("Temp/DATA.bin")));

    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    // Moving by zero from the current position is the way to ask where the handle stands.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 11u);
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    EXPECT_EQ(read_all(file), "world");
    EXPECT_EQ(read_all(file), ""); // at the end: success with nothing read
    // The file has 11 bytes: 11 - 5 = 6, then 6 - 2 = 4, and the read from 4 returns the last
    // seven bytes.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 4u);
    EXPECT_EQ(read_all(file), "o world");

    // INVALID_SET_FILE_POINTER can also be the low half of a valid position, so callers clear the
    // last error first and consult it afterwards.
    SetLastError(ERROR_SUCCESS);
    // The last read ended at 11, and 11 - 20 would lie before the start of the file.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 11u); // a failed move stays put

    // Past the end is allowed; a write there fills the gap with zeros.
    EXPECT_EQ(SetFilePointer(file, 13, nullptr, FILE_BEGIN), 13u);
    ASSERT_TRUE(WriteFile(file, "!", 1, &done, nullptr));
    // Starts as a non-zero value to show that GetFileSize really stores the high half.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 14u);
    EXPECT_EQ(high, 0u);
    // The length is given explicitly because the text contains zero bytes: 11 of text, 2 of gap
    // and 1 for the mark make 14.
    EXPECT_EQ(test::file_contents(device.host("Temp/DATA.bin")),
              std::string("hello world\0\0!", 14));

    // The high part: 2^32 + 5 from the start.
    LONG move_high = 1;
    EXPECT_EQ(SetFilePointer(file, 5, &move_high, FILE_BEGIN), 5u);
    EXPECT_EQ(move_high, 1);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    move_high = -1; // -1 as a 64-bit distance: one byte back
    // From 2^32 + 5 one byte back is 2^32 + 4, returned as low half 4 and high half 1. Were the
    // two halves not joined into one signed distance, the result would be far off.
    EXPECT_EQ(SetFilePointer(file, -1, &move_high, FILE_CURRENT), 4u);
    EXPECT_EQ(move_high, 1);
    // Without the high part a position must fit into 32 bits.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);

    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(ce::open_handle_count(), handles_before);
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The closed handle is what gets reported, even with no buffer and nothing to read.
    EXPECT_FALSE(ReadFile(file, nullptr, 0, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
}

TEST(FileHandle, AccessDecidesWhatAHandleMayDo) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/a.txt"), "abc");
    char buffer[4];
    // Non-zero at first, so the check after the refused write proves that the count was reset.
    DWORD done = 7;

    HANDLE reader = open(u"\\Temp\\a.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(done, 0u);
    CloseHandle(reader);

    HANDLE writer = open(u"\\Temp\\a.txt", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(writer);
    EXPECT_EQ(test::file_contents(device.host("Temp/a.txt")), "abc");
}

TEST(FileHandle, NewFilesArePrivateAndWritesNeverFollowALink) {
    test::ScratchDevice device;
    HANDLE file = open(u"\\Temp\\new.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    struct stat info {};
    ASSERT_EQ(::stat(device.host("Temp/new.txt").c_str(), &info), 0);
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link in \Temp that points at a file outside the device.
    test::ScratchDevice outside_root; // only used as a folder outside the first root
    const auto target = outside_root.host("Temp/target.txt");
    test::put_file(target, "precious");
    ::setenv("CE_ROOT", device.root().c_str(), 1);
    std::filesystem::create_symlink(target, device.host("Temp/Hearthpane.exe.txt"));
    // CREATE_ALWAYS and TRUNCATE_EXISTING would empty the target if the link were followed, which
    // the final comparison of its contents would show.
    for (DWORD creation : {CREATE_ALWAYS, OPEN_ALWAYS, OPEN_EXISTING, TRUNCATE_EXISTING}) {
        SCOPED_TRACE(creation);
        EXPECT_EQ(open(u"\\Temp\\Hearthpane.exe.txt", GENERIC_WRITE, creation),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // CREATE_NEW fails for a different reason: the link already occupies the name, whatever it
    // points at.
    EXPECT_EQ(open(u"\\Temp\\Hearthpane.exe.txt", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(test::file_contents(target), "precious");

    // Reading may follow the link.
    HANDLE reader = open(u"\\Temp\\Hearthpane.exe.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_all(reader), "precious");
    CloseHandle(reader);
}

TEST(FileHandle, OnlyRegularFilesInsideTheRootOpen) {
    test::ScratchDevice device;
    // ".." never climbs above the root, and host-looking paths are device paths.
    HANDLE file = open(u"\\..\\..\\escape.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(device.host("escape.txt")));
    EXPECT_FALSE(std::filesystem::exists(device.root().parent_path() / "escape.txt"));

    EXPECT_EQ(open(u"\\Temp", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // OPEN_ALWAYS finds the name taken by a folder and must neither open nor replace it.
    EXPECT_EQ(open(u"\\Temp", GENERIC_WRITE, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // A pipe neither opens nor blocks the open, whichever end is asked for.
    ASSERT_EQ(::mkfifo(device.host("Temp/pipe").c_str(), 0600), 0);
    // A plain POSIX open of a pipe waits for the other end, so a mistake here shows up as a
    // hanging test instead of a failed check.
    EXPECT_EQ(open(u"\\Temp\\pipe", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(open(u"\\Temp\\pipe", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

// Sharing is checked in both directions: the first handle's share mode must allow the second's
// access, and the second's share mode must allow the first's access. With a writer that shares
// reading, a reader sharing both gets in, but a reader sharing only reading is refused because it
// does not allow the writer already there.
TEST(FileHandle, ShareModesDecideWhichSecondOpenIsRefused) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/a.txt"), "abc");
    constexpr DWORD read = GENERIC_READ;
    constexpr DWORD write = GENERIC_WRITE;
    constexpr DWORD both = FILE_SHARE_READ | FILE_SHARE_WRITE;
    struct Case {
        const char* name;
        DWORD first_access, first_share, second_access, second_share;
        bool second_opens;
    };
    const Case cases[] = {
        {"a second writer of a file shared for reading", write, FILE_SHARE_READ, write, both,
         false},
        {"a reader that shares writing, beside a writer", write, FILE_SHARE_READ, read, both, true},
        {"a reader that forbids the writer already there", write, FILE_SHARE_READ, read,
         FILE_SHARE_READ, false},
        {"two readers sharing reading", read, FILE_SHARE_READ, read, FILE_SHARE_READ, true},
        {"a writer beside a reader that shares only reading", read, FILE_SHARE_READ, write, both,
         false},
        {"a reader beside one that shares nothing", read, 0, read, both, false},
        {"two writers sharing everything", read | write, both, read | write, both, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE first = CreateFileW(u"\\Temp\\a.txt", c.first_access, c.first_share, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        // Nothing else may hold the file at this point, which is why each pass closes all its
        // handles.
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = CreateFileW(u"\\Temp\\a.txt", c.second_access, c.second_share, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second_opens);
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
        CloseHandle(first);
        // Once the first handle is closed, nothing of it is left.
        second = CreateFileW(u"\\Temp\\a.txt", c.second_access, c.second_share, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        // The same request that may just have been refused now succeeds, so the refusal came from
        // the first handle alone.
        EXPECT_NE(second, INVALID_HANDLE_VALUE);
        CloseHandle(second);
    }
}

TEST(FileHandle, ARefusedOpenLeavesTheFileAsItWas) {
    test::ScratchDevice device;
    HANDLE log = open(u"\\Temp\\log.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(log, "first", 5, &done, nullptr));
    // CREATE_ALWAYS and TRUNCATE_EXISTING empty a file when they succeed, so the sharing check has
    // to come before any truncation.
    for (DWORD creation : {CREATE_ALWAYS, TRUNCATE_EXISTING, OPEN_ALWAYS}) {
        SCOPED_TRACE(creation);
        EXPECT_EQ(open(u"\\Temp\\log.txt", GENERIC_WRITE, creation), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // The log handle still stands at 5, so this write completes the text. Had a refused open
    // emptied the file, the first five bytes would now be zeros.
    ASSERT_TRUE(WriteFile(log, " second", 7, &done, nullptr));
    CloseHandle(log);
    EXPECT_EQ(test::file_contents(device.host("Temp/log.txt")), "first second");
}

} // namespace
