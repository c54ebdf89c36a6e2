/*
 * Runs the ce-device tool as a child process and checks its queue and power commands by exit code
 * and printed lines. A reader stays running in the background while each writer runs to its end,
 * so the lines read from the reader show what arrived and in which order.
 */
#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::filesystem::path ce_device() {
    return std::filesystem::path(HP_BIN_DIR) / "ce-device";
}

int run(const std::vector<std::string>& args) {
    test::SpawnedProcess tool(ce_device(), args);
    return tool.wait(10s);
}

TEST(QueueCommand, ReadPrintsWhatWritersPutAndEndsWhenIdle) {
    test::ScratchDevice device;
    test::SpawnedProcess reader(ce_device(), {"queue", "read", "TALO/Hearthpane", "3000"});
    // The reader prints nothing before the first message: write until its read end is there.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The write that succeeds is also the first message, so the loop stops there and 200 (hex c8)
    // is expected just once.
    while (run({"queue", "write", "TALO/Hearthpane", "200"}) != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(reader.read_line(30s), "1 byte: c8 (200)");
    // One call with two numbers arrives as two messages of one byte, in the order given; a zero is
    // data, not an end.
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane", "13", "0"}), 0);
    EXPECT_EQ(reader.read_line(30s), "1 byte: 0d (13)");
    EXPECT_EQ(reader.read_line(30s), "1 byte: 00 (0)");
    // With nothing more to read, the reader ends by itself.
    EXPECT_EQ(reader.read_line(10s), std::nullopt);
    EXPECT_EQ(reader.wait(10s), 0);
}

TEST(QueueCommand, ReadShowsPowerBroadcastsToAQueueRegisteredForThem) {
    test::ScratchDevice device;
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE daemon_end = CreateMsgQueue(u"TALO/Hearthpane", &options);
    ASSERT_NE(daemon_end, nullptr);
    HANDLE notifications = RequestPowerNotifications(daemon_end, POWER_NOTIFY_ALL);
    ASSERT_NE(notifications, nullptr);

    // A second reader beside the one that never reads: it receives what comes.
    test::SpawnedProcess reader(ce_device(), {"queue", "read", "TALO/Hearthpane", "3000"});
    // No retry is needed here: daemon_end is already a read end. The line for 7 shows the reader
    // at work before the broadcast is sent.
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane", "7"}), 0);
    EXPECT_EQ(reader.read_line(30s), "1 byte: 07 (7)");
    EXPECT_EQ(run({"power", "unattended"}), 0);
    // Three 4-byte fields (message, flags, length 0x16 = 22) and ten UTF-16 letters with their
    // terminator: 12 + 22 = 34 bytes.
    EXPECT_EQ(reader.read_line(30s),
              "34 bytes: 01 00 00 00 00 00 40 00 16 00 00 00 75 00 6e 00 61 00 74 00 74 00 65 00 "
              "6e 00 64 00 65 00 64 00 00 00 (power broadcast: message 1, flags 0x00400000, state "
              "\"unattended\")");
    EXPECT_EQ(reader.wait(10s), 0);
    StopPowerNotifications(notifications);
    CloseMsgQueue(daemon_end);
}

TEST(QueueCommand, WriteFailsWithoutReaderAndRefusesWhatIsNoByte) {
    test::ScratchDevice device;
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane", "16"}), 1);
    // These have no reader either, yet give 2 instead of 1: malformed words are reported ahead of
    // a missing reader.
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane", "256"}), 2);
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane", "-1"}), 2);
    EXPECT_EQ(run({"queue", "write", "TALO/Hearthpane"}), 2);
    EXPECT_EQ(run({"power", "sleep"}), 2);
}

} // namespace
