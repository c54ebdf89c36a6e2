// The icon cache's file in the program folder: written at the model's teardown, ignored at start
// when it is missing or damaged, and never left half-written.
#include "model/system_model.h"

#include "ce/kernel/module.h"
#include "model/icon_cache.h"
#include "platform/memory_input_stream.h"
#include "tests/support/host_file.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// The file of a model that stored a null icon under "\Temp\b" and then "\Temp\a".
const std::string two_keys = bytes(
    {0x02, 0x00, 0x00, 0x00,                                                                     //
     0x07, '\\', 0,    'T',  0, 'e', 0, 'm', 0, 'p', 0, '\\', 0, 'a', 0, 0x01, 0x00, 0x00, 0x00, //
     0x07, '\\', 0,    'T',  0, 'e', 0, 'm', 0, 'p', 0, '\\', 0, 'b', 0, 0x00, 0x00, 0x00, 0x00});

class SettingsCacheTest : public testing::Test {
protected:
    fs::path cache_file() const {
        return device.host("Program Files/Hearthpane/settings_cache.db");
    }

    test::ScratchDevice device;
};

TEST_F(SettingsCacheTest, WithoutAFileTheModelStartsAndWritesOneAtTeardown) {
    ASSERT_FALSE(fs::exists(cache_file()));
    {
        SystemModel model(GetModuleHandleW(nullptr));
        EXPECT_EQ(model.icon_cache().size(), 0u);
    }
    EXPECT_EQ(test::file_contents(cache_file()), bytes({0x00, 0x00, 0x00, 0x00}));
}

TEST_F(SettingsCacheTest, WritesTheKnownCacheAndStartsAgainFromIt) {
    {
        SystemModel model(GetModuleHandleW(nullptr));
        model.add_file_icon(u"\\Temp\\b");
        model.add_file_icon(u"\\Temp\\a");
    }
    const std::string written = test::file_contents(cache_file());
    EXPECT_EQ(written, two_keys);
    IconCache reader;
    MemoryInputStream input(ByteBuffer(static_cast<int>(written.size()), written.data()));
    EXPECT_TRUE(reader.load(input));

    // The next run starts without those icons (they were the last run's) and works as without
    // the file: its own empty cache is what it writes.
    {
        SystemModel model(GetModuleHandleW(nullptr));
        EXPECT_FALSE(model.icon_cache().contains(u"\\Temp\\a"));
        EXPECT_EQ(model.icon_cache().size(), 0u);
    }
    EXPECT_EQ(test::file_contents(cache_file()), bytes({0x00, 0x00, 0x00, 0x00}));
}

TEST_F(SettingsCacheTest, ADamagedFileIsIgnoredAndReplaced) {
    for (const std::string& damaged :
         {std::string(), two_keys.substr(0, 20), bytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFC}),
          std::string(5000, '\xFE')}) {
        test::put_file(cache_file(), damaged);
        {
            SystemModel model(GetModuleHandleW(nullptr));
            EXPECT_EQ(model.icon_cache().size(), 0u);
            model.add_file_icon(u"\\Temp\\b");
            model.add_file_icon(u"\\Temp\\a");
        }
        EXPECT_EQ(test::file_contents(cache_file()), two_keys) << damaged.size();
    }
}

TEST_F(SettingsCacheTest, AWriteThatFailsLeavesTheOldFile) {
    test::put_file(cache_file(), two_keys);
    GTEST_FLAG_SET(death_test_style, "fast");
    // In a child whose files may not grow past 40 bytes, a cache of more than that is saved.
    EXPECT_EXIT(
        {
            auto model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
            model->add_file_icon(u"\\Temp\\" + std::u16string(40, u'x'));
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 40;
            setrlimit(RLIMIT_FSIZE, &limit);
            model.reset();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::file_contents(cache_file()), two_keys);
    // Nothing is left beside it.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(cache_file().parent_path()), fs::directory_iterator()),
        1);
}

TEST_F(SettingsCacheTest, WithoutItsFolderNothingIsSavedAndTeardownGoesOn) {
    fs::remove_all(device.host("Program Files/Hearthpane"));
    {
        SystemModel model(GetModuleHandleW(nullptr));
        model.add_file_icon(u"\\Temp\\a");
    }
    EXPECT_FALSE(fs::exists(cache_file()));
    EXPECT_EQ(SystemModel::instance(), nullptr);
}

} // namespace
