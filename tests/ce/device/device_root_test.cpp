#include "ce/device/device_root.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DeviceRoot, DevicePathsMapCaseInsensitivelyAndNeverLeaveTheRoot) {
    test::ScratchDevice device;
    std::ofstream(device.host("Windows/Start Menu/Programs/Notes.lnk")) << "x";

    EXPECT_EQ(ce::host_path(u"\\windows\\START MENU/programs\\notes.LNK"),
              device.host("Windows/Start Menu/Programs/Notes.lnk"));
    EXPECT_EQ(ce::host_path(u"\\Temp\\new\\file.txt"), device.host("Temp/new/file.txt"));
    EXPECT_EQ(ce::host_path(u"\\..\\..\\etc\\passwd"), device.host("etc/passwd"));
    EXPECT_EQ(ce::host_path(u"\\Temp\\..\\..\\Windows"), device.host("Windows"));
    EXPECT_EQ(ce::host_path(u"\\"), device.root());
}

TEST(DeviceRoot, HostPathsInsideTheRootHaveDevicePaths) {
    test::ScratchDevice device;
    EXPECT_EQ(ce::device_path_of(device.host("Program Files/Hearthpane/Hearthpane.exe")),
              u"\\Program Files\\Hearthpane\\Hearthpane.exe");
    EXPECT_EQ(ce::device_path_of(device.root()), u"\\");
    EXPECT_FALSE(ce::device_path_of("/etc/passwd").has_value());
}

TEST(DeviceRoot, RuntimeFolderIsPrivateAndPerRoot) {
    std::filesystem::path first;
    {
        test::ScratchDevice device;
        auto folder = ce::runtime_dir();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(std::filesystem::status(*folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        first = *folder;
    }
    test::ScratchDevice other;
    auto folder = ce::runtime_dir();
    ASSERT_TRUE(folder.has_value());
    EXPECT_NE(*folder, first);
    EXPECT_LE(folder->string().size() + 40, 107u);
}

} // namespace
