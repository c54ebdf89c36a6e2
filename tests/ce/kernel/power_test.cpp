/*
 * Checks which message queues a power announcement reaches and what bytes it delivers. Queues are
 * registered first, by the test itself or by a spawned queue_reader; then the ce-device tool is
 * run as a program of its own, and its printed queue count and exit status are compared with what
 * can be read from the queues. Registration has to come before the announcement.
 */
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::filesystem::path ce_device() {
    return std::filesystem::path(HP_BIN_DIR) / "ce-device";
}

// Runs `ce-device power WORD` and returns its line of output, after it ended with `status`.
std::string announce(const std::string& word, int status = 0) {
    test::SpawnedProcess tool(ce_device(), {"power", word});
    // A missing line becomes an empty string in the return value, which matches none of the
    // expected texts.
    auto line = tool.read_line(10s);
    EXPECT_EQ(tool.wait(10s), status) << word;
    return line.value_or("");
}

// A transition record as the reader prints it: size, then the bytes in hex.
std::string record_line(unsigned flags, const std::u16string& state) {
    // The record opens with the 32-bit value 1, lowest byte first, and the flags follow in the
    // same order: 0x00200000 becomes 00 00 20 00.
    std::vector<unsigned> bytes = {1, 0, 0, 0};
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back((flags >> shift) & 0xFF);
    }
    // Counts bytes, with the closing zero unit: "on" gives (2 + 1) * 2 = 6. Only the lowest byte
    // of the length is filled in, so the name must stay short enough for the length to be below
    // 256.
    const unsigned length = static_cast<unsigned>((state.size() + 1) * 2);
    bytes.insert(bytes.end(), {length, 0, 0, 0});
    for (char16_t unit : state) {
        bytes.insert(bytes.end(),
                     {static_cast<unsigned>(unit & 0xFF), static_cast<unsigned>(unit >> 8)});
    }
    bytes.insert(bytes.end(), {0, 0});
    // Twelve bytes come before the name, so "on" makes 12 + 6 = 18 and "suspend" 12 + 16 = 28.
    std::string line = std::to_string(bytes.size());
    for (unsigned byte : bytes) {
        // Room for a space, two hex digits and the closing zero, which is enough because each
        // value is at most 0xFF.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        line += hex;
    }
    return line;
}

TEST(Power, EveryStateIsBroadcastAsATransitionRecord) {
    test::ScratchDevice device;
    test::SpawnedProcess reader(test::test_program("queue_reader"), {"TALO/Hearthpane", "power"});
    // Announcing before the reader is ready could miss its queue.
    ASSERT_EQ(reader.read_line(30s), "ready");

    EXPECT_EQ(announce("on"), "power on: 1 queue(s)");
    // Spelled out by hand, so that the layout is also checked without record_line.
    EXPECT_EQ(reader.read_line(30s), "18 01 00 00 00 00 00 01 00 06 00 00 00 6f 00 6e 00 00 00");

    const struct {
        const char* word;
        const char16_t* name;
        unsigned flags;
    } states[] = {{"unattended", u"unattended", 0x00400000}, {"suspend", u"suspend", 0x00200000}};
    for (const auto& state : states) {
        EXPECT_EQ(announce(state.word), std::string("power ") + state.word + ": 1 queue(s)");
        EXPECT_EQ(reader.read_line(30s), record_line(state.flags, state.name)) << state.word;
    }

    // A registration whose process died receives nothing more.
    reader.kill();
    // No queue to reach is still a success: announce expects exit status 0 here.
    EXPECT_EQ(announce("on"), "power on: 0 queue(s)");

    // A handle opened and closed alone removes the host queue the killed reader left.
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    EXPECT_TRUE(CloseMsgQueue(CreateMsgQueue(u"TALO/Hearthpane", &options)));
}

TEST(Power, OnlyQueuesRegisteredForTransitionsReceiveThemOnce) {
    test::ScratchDevice device;
    // After the size and flags come the limits, 10 messages of at most 274 bytes, and TRUE for a
    // read end.
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE twice = CreateMsgQueue(u"twice", &options);
    HANDLE stopped = CreateMsgQueue(u"stopped", &options);
    HANDLE resume_only = CreateMsgQueue(u"resume", &options);
    HANDLE unregistered = CreateMsgQueue(u"unregistered", &options);
    ASSERT_TRUE(twice && stopped && resume_only && unregistered);

    // Two registrations on one queue, both covering transitions, must still deliver a single
    // record.
    HANDLE first = RequestPowerNotifications(twice, POWER_NOTIFY_ALL);
    HANDLE second = RequestPowerNotifications(twice, PBT_TRANSITION);
    HANDLE ended = RequestPowerNotifications(stopped, POWER_NOTIFY_ALL);
    HANDLE resume = RequestPowerNotifications(resume_only, PBT_RESUME);
    ASSERT_TRUE(first && second && ended && resume);
    EXPECT_EQ(StopPowerNotifications(ended), ERROR_SUCCESS);

    // The count is of queues, not registrations: `twice` counts once, `stopped` has ended its
    // registration and `resume_only` asked for another kind of event.
    EXPECT_EQ(announce("suspend"), "power suspend: 1 queue(s)");
    BYTE buffer[536];
    DWORD size = 0;
    ASSERT_TRUE(ReadMsgQueue(twice, buffer, sizeof buffer, &size, 0, nullptr));
    EXPECT_EQ(size, 28u);
    // `twice` is in the list because a second copy of the record would show up here. The zero
    // timeout makes an empty queue fail at once.
    for (HANDLE silent : {twice, stopped, resume_only, unregistered}) {
        EXPECT_FALSE(ReadMsgQueue(silent, buffer, sizeof buffer, &size, 0, nullptr));
    }

    // A write end cannot be registered, nor a stopped registration stopped again.
    MSGQUEUEOPTIONS write_options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, FALSE};
    // Opens the write end of the queue that `twice` reads.
    HANDLE writer = CreateMsgQueue(u"twice", &write_options);
    EXPECT_EQ(RequestPowerNotifications(writer, POWER_NOTIFY_ALL), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // This function returns its error code directly, so ERROR_SUCCESS rather than TRUE means that
    // it worked.
    EXPECT_EQ(StopPowerNotifications(ended), ERROR_INVALID_HANDLE);

    for (HANDLE registration : {first, second, resume}) {
        EXPECT_EQ(StopPowerNotifications(registration), ERROR_SUCCESS);
    }
    for (HANDLE queue : {writer, twice, stopped, resume_only, unregistered}) {
        EXPECT_TRUE(CloseMsgQueue(queue));
    }
}

TEST(Power, AFullQueueMissesTheBroadcastAndTheToolSaysSo) {
    test::ScratchDevice device;
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE reader = CreateMsgQueue(u"TALO/Hearthpane", &options);
    ASSERT_NE(reader, nullptr);
    HANDLE registration = RequestPowerNotifications(reader, POWER_NOTIFY_ALL);
    ASSERT_NE(registration, nullptr);
    MSGQUEUEOPTIONS write_options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, FALSE};
    HANDLE writer = CreateMsgQueue(u"TALO/Hearthpane", &write_options);
    // Ten messages use up the queue's limit of 10, leaving no room for the broadcast.
    for (BYTE code = 1; code <= 10; ++code) {
        ASSERT_TRUE(WriteMsgQueue(writer, &code, 1, 0, 0));
    }

    // Unlike a broadcast with no registered queue, one that a registered queue missed ends the
    // tool with status 1.
    EXPECT_EQ(announce("suspend", 1), "power suspend: 0 queue(s)");
    BYTE buffer[536];
    DWORD size = 0;
    // The ten one-byte messages are all still there, and the failing read after them shows that no
    // record was added or swapped in.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(ReadMsgQueue(reader, buffer, sizeof buffer, &size, 0, nullptr));
        EXPECT_EQ(size, 1u);
    }
    EXPECT_FALSE(ReadMsgQueue(reader, buffer, sizeof buffer, &size, 0, nullptr));
    StopPowerNotifications(registration);
    CloseMsgQueue(writer);
    CloseMsgQueue(reader);
}

} // namespace
