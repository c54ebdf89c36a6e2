#include "daemon/power_read_queue.h"
#include "platform/queue_message.h"

#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::filesystem::path ce_device() {
    return std::filesystem::path(HP_BIN_DIR) / "ce-device";
}

int run_to_end(const std::filesystem::path& program, const std::vector<std::string>& args) {
    test::SpawnedProcess process(program, args);
    return process.wait(10s);
}

// A broadcast record as the power manager writes it, with a name of `name_units` units.
std::vector<BYTE> broadcast(DWORD flags, std::size_t name_units = 3) {
    std::vector<BYTE> record(12 + 2 * name_units, 0);
    const DWORD message = PBT_TRANSITION;
    const DWORD length = static_cast<DWORD>(2 * name_units);
    std::memcpy(record.data(), &message, 4);
    std::memcpy(record.data() + 4, &flags, 4);
    std::memcpy(record.data() + 8, &length, 4);
    return record;
}

TEST(PowerReadQueue, DaemonLikeReaderAndWritersInOtherProcessesExchangeTheCodes) {
    test::ScratchDevice device;
    test::SpawnedProcess reader(test::test_program("lock_queue_reader"), {});
    ASSERT_EQ(reader.read_line(30s), "ready");

    for (int code = MESSAGE_RUN; code <= MESSAGE_TOUCHCLOSE; ++code) {
        EXPECT_EQ(run_to_end(test::test_program("lock_queue_writer"), {std::to_string(code)}), 0);
        EXPECT_EQ(reader.read_line(30s), std::to_string(code));
    }
    const struct {
        const char* state;
        const char* code;
    } broadcasts[] = {{"unattended", "15"}, {"suspend", "19"}, {"on", "0"}};
    for (const auto& power : broadcasts) {
        EXPECT_EQ(run_to_end(ce_device(), {"power", power.state}), 0);
        EXPECT_EQ(reader.read_line(30s), power.code) << power.state;
    }

    EXPECT_EQ(run_to_end(test::test_program("lock_queue_writer"), {"13"}), 0);
    EXPECT_EQ(reader.read_line(30s), "13");
    EXPECT_EQ(reader.wait(10s), 0);
    // No daemon now: a writer learns it from its failed write.
    EXPECT_EQ(run_to_end(test::test_program("lock_queue_writer"), {"14"}), 1);
}

TEST(PowerReadQueue, EachMessageReadsAsItsCode) {
    test::ScratchDevice device;
    PowerReadQueue reader(lock_queue_name);
    ASSERT_TRUE(reader.create());
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, FALSE};
    HANDLE writer = CreateMsgQueue(lock_queue_name, &options);
    ASSERT_NE(writer, nullptr);

    const std::vector<BYTE> filler(15, MESSAGE_RUN);
    const struct {
        const char* what;
        std::vector<BYTE> message;
        int code;
    } cases[] = {
        {"a code", {MESSAGE_RUNLOCKDONE}, 16},
        {"a byte outside the codes", {200}, 200},
        {"a byte above 127", {255}, 255},
        {"a zero byte", {0}, 0},
        {"two bytes", {MESSAGE_RUN, MESSAGE_RUN}, 0},
        {"fifteen bytes", filler, 0},
        {"suspend", broadcast(POWER_STATE_SUSPEND), MESSAGE_RUNLOCKUP},
        {"unattended", broadcast(POWER_STATE_UNATTENDED, 11), MESSAGE_RUNLOCK},
        {"suspend and unattended", broadcast(POWER_STATE_SUSPEND | POWER_STATE_UNATTENDED),
         MESSAGE_RUNLOCKUP},
        {"full power on", broadcast(POWER_STATE_ON), 0},
        {"the smallest broadcast", broadcast(POWER_STATE_UNATTENDED, 2), MESSAGE_RUNLOCK},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> message = c.message;
        ASSERT_TRUE(WriteMsgQueue(writer, message.data(), static_cast<DWORD>(message.size()), 0, 0))
            << c.what;
        EXPECT_EQ(reader.read_message(), c.code) << c.what;
    }

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.read_message(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    CloseMsgQueue(writer);
}

TEST(PowerReadQueue, DestroyingTheReaderEndsItsNotificationsAndItsReadEnd) {
    test::ScratchDevice device;
    {
        PowerReadQueue reader(lock_queue_name);
        ASSERT_TRUE(reader.create());
        // A second create replaces both the read end and the registration.
        ASSERT_TRUE(reader.create());
        test::SpawnedProcess tool(ce_device(), {"power", "unattended"});
        EXPECT_EQ(tool.read_line(10s), "power unattended: 1 queue(s)");
        EXPECT_EQ(reader.read_message(), MESSAGE_RUNLOCK);
    }
    test::SpawnedProcess tool(ce_device(), {"power", "unattended"});
    EXPECT_EQ(tool.read_line(10s), "power unattended: 0 queue(s)");
    EXPECT_EQ(run_to_end(test::test_program("lock_queue_writer"), {"16"}), 1);
}

TEST(PowerReadQueue, ReaderWithoutAQueueReadsNothing) {
    test::ScratchDevice device;
    PowerReadQueue reader(lock_queue_name);
    EXPECT_EQ(reader.handle(), nullptr);
    EXPECT_EQ(reader.read_message(), 0);
}

} // namespace
