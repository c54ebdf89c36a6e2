// The call commands' words; what a call does in a program is tested with the line monitor.
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(LineCommands, MalformedWordsAreRefusedAndNoProgramIsNoFailure) {
    test::ScratchDevice device;
    // Covers a missing number, one word too many, a letter or a line break inside the number, a
    // number of 33 digits, and an extra word after commands other than ring.
    const std::vector<std::vector<std::string>> refused = {
        {"ring"},
        {"ring", "1", "2"},
        {"ring", "12a"},
        {"ring", "1\n2"},
        {"ring", std::string(33, '1')},
        {"answer", "x"},
        {"busy", "x"},
        {"hangup", "now"},
    };
    for (const auto& args : refused) {
        test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", args);
        EXPECT_EQ(tool.wait(30s), 2) << args[0] << " " << args.size();
    }
    // With 33 digits refused above, 32 accepted here fixes the limit from both sides. The scratch
    // device has no program with a line, so the tool reports zero of each and still exits with 0.
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device",
                              {"ring", std::string(32, '1')});
    EXPECT_EQ(tool.read_line(30s), "ring: 0 line(s) in 0 program(s)");
    EXPECT_EQ(tool.wait(30s), 0);
}

} // namespace
