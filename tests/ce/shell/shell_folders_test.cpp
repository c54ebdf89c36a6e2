/*
 * Asks for folders by their CSIDL number and turns the item list that comes back into a path
 * again, so the two calls are checked as a pair. A list obtained this way belongs to the caller
 * and is released with CoTaskMemFree.
 */
#include "ce/shell/shell_folders.h"

#include "ce/com/com_memory.h"
#include "ce/locale/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SpecialFolders, EachFolderComesAsAnItemListOfItsPath) {
    const std::pair<int, const char16_t*> folders[] = {
        {CSIDL_PERSONAL, u"\\My Documents"},
        {CSIDL_WINDOWS, u"\\Windows"},
        {CSIDL_STARTUP, u"\\Windows\\StartUp"},
        {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
        {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
        {CSIDL_PROGRAM_FILES, u"\\Program Files"},
    };
    for (const auto& [csidl, path] : folders) {
        SCOPED_TRACE(csidl);
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &list), S_OK);
        ASSERT_NE(list, nullptr);
        char16_t buffer[MAX_PATH];
        // Filled with a non-zero character, so the comparison holds only if the call writes the
        // ending zero itself.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_TRUE(SHGetPathFromIDList(list, buffer));
        EXPECT_EQ(std::u16string(buffer), path);
        CoTaskMemFree(list);
    }
}

TEST(SpecialFolders, UnknownFoldersGiveNoItemList) {
    // Starts as a non-null pointer, so finding null below proves that the failing call cleared it.
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(&list);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x1234, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, nullptr), E_INVALIDARG);
    CoTaskMemFree(nullptr);
}

} // namespace
