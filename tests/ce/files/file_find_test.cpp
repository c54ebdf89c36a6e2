/*
 * Checks wildcard matching on its own, then whole searches through FindFirstFileW, FindNextFileW
 * and FindClose. Entries are created through host paths under a scratch device and looked up
 * through device paths, so the results also depend on how one maps to the other. The list helper
 * runs a search from its first entry to its close, and the last error is read straight after the
 * call that sets it.
 */
#include "ce/files/file_find.h"

#include "ce/files/file_attributes.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(FileFind, PatternsMatchWithStarAndQuestionMarkIgnoringCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    // The pattern has to cover the whole name, which is why *.lnk rejects Notes.lnk.bak. In a*b*c
    // the second star takes YYbZ, including another b.
    const Case cases[] = {
        {u"*", u"anything.txt", true},
        {u"*.lnk", u"Notes.LNK", true},
        {u"*.lnk", u"Notes.lnk.bak", false},
        {u"*.*", u"README", true}, // as on the device: every name
        {u"*.cpl", u"cpl", false},
        {u"?.txt", u"a.txt", true},
        {u"?.txt", u"ab.txt", false},
        {u"a*b*c", u"aXXbYYbZc", true},
        {u"a*b*c", u"aXXbYYbZ", false},
        {u"Temp", u"TEMP", true},
        {u"Temp", u"Temp2", false},
        {u"do_not_search", u"skins", false},
        {u"*\u00c9*", u"caf\u00e9", true}, // case folding beyond ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::to_utf8(c.pattern) + " / " + ce::to_utf8(c.name));
        EXPECT_EQ(ce::matches_pattern(c.pattern, c.name), c.matches);
    }
}

std::vector<std::u16string> list(const char16_t* pattern, DWORD* first_error = nullptr) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(pattern, &data);
    // Taken before any other call can replace it, and whether or not the search opened.
    if (first_error) {
        *first_error = GetLastError();
    }
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFileW has already filled data with the first entry, so the name is stored before
    // asking for the next.
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST(FileFind, ListsMatchingEntriesInAStableNameOrder) {
    test::ScratchDevice device;
    const std::size_t handles_before = ce::open_handle_count();
    // A.lnk and a.LNK are two files only on a host file system that distinguishes case.
    for (const char* name : {"b.lnk", "A.lnk", "c.txt", "a.LNK"}) {
        std::ofstream(device.host("Windows/" + std::string(name))) << name;
    }
    std::filesystem::create_directory(device.host("Windows/Folder.lnk"));

    using Names = std::vector<std::u16string>;
    // The order ignores case: b.lnk precedes Folder.lnk, although a plain code unit comparison
    // would put the capital F first.
    EXPECT_EQ(list(u"\\windows\\*.lnk"), (Names{u"A.lnk", u"a.LNK", u"b.lnk", u"Folder.lnk"}));
    EXPECT_EQ(list(u"/Windows/*"),
              (Names{u"A.lnk", u"a.LNK", u"b.lnk", u"c.txt", u"Folder.lnk", u"Start Menu"}));
    // Without a wildcard the search still reports the name as stored, not as asked for.
    EXPECT_EQ(list(u"\\Windows\\C.TXT"), (Names{u"c.txt"}));
    EXPECT_EQ(list(u"\\*"), (Names{u"My Documents", u"Program Files", u"Temp", u"Windows"}));
    EXPECT_EQ(ce::open_handle_count(), handles_before);

    DWORD error = 0;
    // An existing folder without a match and a missing folder give different errors; a path ending
    // in a backslash counts as no match.
    EXPECT_TRUE(list(u"\\Windows\\*.cpl", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(list(u"\\Nowhere\\*", &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(list(u"\\Windows\\", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST(FileFind, RecordsCarryAttributesSizesAndTimes) {
    test::ScratchDevice device;
    std::ofstream(device.host("Temp/five.txt")) << "12345";
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(u"\\Temp\\*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"five.txt");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // Written within the last hour, as a UTC FILETIME.
    const auto written =
        (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    const auto now = ce::filetime_from_unix(::time(nullptr), 0);
    const auto now_ticks = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // FILETIME counts 100 ns ticks, so 3600 s are 36000000000. The unsigned difference is cast to
    // signed because the file time may lie slightly after the whole second in now.
    EXPECT_LT(std::llabs(static_cast<long long>(now_ticks - written)), 36000000000LL);
    EXPECT_NE(data.ftCreationTime.dwHighDateTime, 0u);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A folder named without a wildcard is itself the entry found, not its contents.
    search = FindFirstFileW(u"\\Program Files", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    FindClose(search);
}

} // namespace
