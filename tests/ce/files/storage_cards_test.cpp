/*
 * Checks which folders are reported as storage cards, depending on the CE_STORAGE_CARDS variable.
 * CardSetting holds the variable for a scope, and cards walks the whole enumeration into a list of
 * names, closing the search with the ordinary FindClose.
 */
#include "ce/files/storage_cards.h"

#include "ce/files/file_attributes.h"
#include "ce/kernel/last_error.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Sets CE_STORAGE_CARDS for one test and removes it afterwards.
struct CardSetting {
    explicit CardSetting(const char* value) { ::setenv("CE_STORAGE_CARDS", value, 1); }
    ~CardSetting() { ::unsetenv("CE_STORAGE_CARDS"); }
};

std::vector<std::u16string> cards() {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFlashCard(&data);
    // Having no cards is reported like the end of a search, unlike FindFirstFileW, which gives
    // ERROR_FILE_NOT_FOUND when nothing matches.
    if (search == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        return names;
    }
    do {
        EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        names.push_back(data.cFileName);
    } while (FindNextFlashCard(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST(StorageCards, NoneUnlessConfigured) {
    test::ScratchDevice device;
    ::unsetenv("CE_STORAGE_CARDS");
    // A folder with a likely name is not a card until the setting lists it.
    std::filesystem::create_directory(device.host("Storage Card"));
    EXPECT_TRUE(cards().empty());
    CardSetting empty("");
    EXPECT_TRUE(cards().empty());
}

TEST(StorageCards, ConfiguredFoldersOfTheRootInTheirOrder) {
    test::ScratchDevice device;
    std::filesystem::create_directory(device.host("Storage Card"));
    std::filesystem::create_directory(device.host("SD"));
    std::ofstream(device.host("NotAFolder")) << "x";
    // Missing folders are empty slots; names that are not one folder of the root are ignored.
    CardSetting setting("sd;Missing;storage card;NotAFolder;..;Temp/..;;SD");
    // The entry sd finds the folder SD and reports its stored name; the later SD names the same
    // folder and is not listed twice.
    EXPECT_EQ(cards(), (std::vector<std::u16string>{u"SD", u"Storage Card"}));
}

} // namespace
