// Writing a file whole: the target changes only at a commit that follows complete writes, and a
// kill at any moment leaves the old contents or the new ones.
#include "platform/file_replacement.h"

#include "tests/support/host_file.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(FileReplacement, TheTargetChangesOnlyAtTheCommit) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/pages.db"), "old");
    {
        FileReplacement file(u"\\Temp\\pages.db");
        ASSERT_TRUE(file.is_open());
        EXPECT_EQ(file.write("new contents", 12), 12);
        // The write has already reported its 12 bytes, yet a reader of the target still sees the
        // old contents.
        EXPECT_EQ(test::file_contents(device.host("Temp/pages.db")), "old");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(test::file_contents(device.host("Temp/pages.db")), "new contents");
    // No file with the added .new may stay beside the target, whether the replacement was
    // committed or, as below, dropped.
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/pages.db.new")));

    {
        // This path climbs two levels from the program's folder and reaches the same file as
        // \Temp\pages.db. Leaving the block without a commit must throw the four written bytes
        // away.
        FileReplacement abandoned(u"%app_path%/../../Temp/pages.db");
        EXPECT_EQ(abandoned.write("half", 4), 4);
    }
    EXPECT_EQ(test::file_contents(device.host("Temp/pages.db")), "new contents");
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/pages.db.new")));
}

TEST(FileReplacement, AFolderThatIsMissingOrAFolderAsTargetCommitsNothing) {
    test::ScratchDevice device;
    FileReplacement nowhere(u"\\Missing\\pages.db");
    EXPECT_FALSE(nowhere.is_open());
    EXPECT_EQ(nowhere.write("x", 1), 0);
    EXPECT_FALSE(nowhere.commit());

    std::filesystem::create_directories(device.host("Temp/folder"));
    FileReplacement over_folder(u"\\Temp\\folder");
    // A folder in the target's place does not stop the write; the conflict shows at the commit,
    // which fails and leaves the folder as it was.
    EXPECT_EQ(over_folder.write("x", 1), 1);
    EXPECT_FALSE(over_folder.commit());
    EXPECT_TRUE(std::filesystem::is_directory(device.host("Temp/folder")));
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/folder.new")));
}

TEST(FileReplacement, AWriteThatFallsShortLeavesTheOldFile) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/pages.db"), "old");
    test::SpawnedProcess writer(test::test_program("replacing_writer"),
                                {"\\Temp\\pages.db", "10000", "5000"});
    // The child reports the refusal in its output and still exits with 0, so the exit code alone
    // does not tell that the file was replaced.
    EXPECT_EQ(writer.read_line(60s), "refused");
    EXPECT_EQ(writer.wait(60s), 0);
    EXPECT_EQ(test::file_contents(device.host("Temp/pages.db")), "old");
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/pages.db.new")));
}

TEST(FileReplacement, AKillAtAnyMomentLeavesTheOldOrTheNewContents) {
    test::ScratchDevice device;
    constexpr std::size_t size = 256 * 1024;
    // The fixed seed gives the same delays on each run with the same library, though the point the
    // writer has reached at the kill still varies.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    // The rounds share one device, so from the second round on a writer starts with whatever the
    // killed one left behind.
    for (int round = 0; round < 30; ++round) {
        test::SpawnedProcess writer(test::test_program("replacing_writer"),
                                    {"\\Temp\\pages.db", std::to_string(size)});
        // The first round starts without a target, so a complete file must be in place by the time
        // the writer says ready; a kill after a delay of 0 would otherwise find nothing.
        ASSERT_EQ(writer.read_line(60s), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        writer.kill();
        const std::string contents = test::file_contents(device.host("Temp/pages.db"));
        ASSERT_EQ(contents.size(), size) << "round " << round;
        // The size check catches a file cut short; this one catches a file of full length that
        // mixes old and new bytes.
        EXPECT_TRUE(contents == std::string(size, 'A') || contents == std::string(size, 'B'))
            << "round " << round;
    }
}

} // namespace
