/*
 * Checks how device paths map to host paths and back, and how the runtime folder shared by a
 * device's programs is chosen. The functions under test take no root argument, so each test that
 * calls them sets up a ScratchDevice first and compares with paths below its root. The last test
 * also starts two processes: one occupies the usual folder name as another user, the other writes
 * to a message queue that this process reads.
 */
#include "ce/device/device_root.h"
#include "ce/kernel/msg_queue.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

TEST(DeviceRoot, DevicePathsMapCaseInsensitivelyAndNeverLeaveTheRoot) {
    test::ScratchDevice device;
    std::ofstream(device.host("Windows/Start Menu/Programs/Notes.lnk")) << "x";

    EXPECT_EQ(ce::host_path(u"\\windows\\START MENU/programs\\notes.LNK"),
              device.host("Windows/Start Menu/Programs/Notes.lnk"));
    // Nothing here creates new or file.txt. Parts without a stored entry keep the spelling given,
    // so a file still to be made has a host path too.
    EXPECT_EQ(ce::host_path(u"\\Temp\\new\\file.txt"), device.host("Temp/new/file.txt"));
    EXPECT_EQ(ce::host_path(u"\\..\\..\\etc\\passwd"), device.host("etc/passwd"));
    // The first .. undoes Temp and the second finds nothing left to undo, so the walk goes on from
    // the root.
    EXPECT_EQ(ce::host_path(u"\\Temp\\..\\..\\Windows"), device.host("Windows"));
    EXPECT_EQ(ce::host_path(u"\\"), device.root());
}

// Where names differ only in case, a name given as it is stored is that entry; any other case
// takes the first of them in name order.
TEST(DeviceRoot, ANameInTheCaseItIsStoredInIsThatEntry) {
    test::ScratchDevice device;
    std::filesystem::create_directories(device.host("Temp/Data"));
    std::filesystem::create_directories(device.host("Temp/data"));
    std::ofstream(device.host("Temp/data/item")) << "x";
    EXPECT_EQ(ce::host_path(u"\\Temp\\data\\item"), device.host("Temp/data/item"));
    EXPECT_EQ(ce::host_path(u"\\Temp\\Data"), device.host("Temp/Data"));
    // DATA matches neither stored name exactly; D (0x44) sorts before d (0x64), so Data is taken.
    EXPECT_EQ(ce::host_path(u"\\temp\\DATA"), device.host("Temp/Data"));
    // Each part is settled before the next is looked at: item exists in data alone, yet the path
    // stays in Data.
    EXPECT_EQ(ce::host_path(u"\\Temp\\DATA\\item"), device.host("Temp/Data/item"));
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
    // The folder's path may take up to 67 characters, which leaves room for 40 more within 107.
    EXPECT_LE(folder->string().size() + 40, 107u);
}

TEST(DeviceRoot, ARuntimeFolderNameTakenByAnotherUserIsPassedOver) {
    using namespace std::chrono_literals;
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process as another user";
    }
    test::ScratchDevice device;
    const test::ScopedEnv shared_base("XDG_RUNTIME_DIR", std::nullopt);
    auto usual = ce::runtime_dir();
    ASSERT_TRUE(usual);
    // The lookup above made the folder. Removing it frees the name for the helper to take.
    std::filesystem::remove(*usual);
    // Cleans up when a failed ASSERT returns early as well. The error_code overload keeps the
    // destructor from throwing.
    struct Removed {
        std::filesystem::path path;
        ~Removed() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } claimed{*usual};
    test::SpawnedProcess squatter(test::test_program("name_squatter"),
                                  {"65534", "folder", usual->string()});
    ASSERT_EQ(squatter.read_line(10s), "made");
    ASSERT_EQ(squatter.wait(10s), 0);

    auto chosen = ce::runtime_dir();
    ASSERT_TRUE(chosen);
    const Removed chosen_goes{*chosen};
    EXPECT_NE(*chosen, *usual);
    struct stat info {};
    // lstat does not follow links, so a link at that name would be judged by its own owner and
    // mode.
    ASSERT_EQ(::lstat(chosen->c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Every program of the device settles on the same folder: a tool reaches this reader.
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE reader = CreateMsgQueue(u"TALO/Hearthpane", &options);
    ASSERT_NE(reader, nullptr);
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device",
                              {"queue", "write", "TALO/Hearthpane", "7"});
    EXPECT_EQ(tool.wait(10s), 0);
    BYTE code = 0;
    DWORD size = 0;
    // The tool has exited by now, so its message is already queued and a timeout of 0 is enough.
    EXPECT_TRUE(ReadMsgQueue(reader, &code, 1, &size, 0, nullptr));
    EXPECT_EQ(code, 7);
    CloseMsgQueue(reader);
}

} // namespace
