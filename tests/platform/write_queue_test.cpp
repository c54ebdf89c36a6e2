/*
 * Checks the writing end of a named message queue against a reader opened in the same process.
 * Messages are single-byte codes, and a write needs a reader to succeed. The tests also compare
 * the log lines of create and write_message, count kernel handles, and time a write to a full
 * queue. Scratch devices give the tests their own registry and files, so a device is set up before
 * the queues it serves.
 */
#include "platform/write_queue.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/msg_queue.h"
#include "platform/log.h"
#include "platform/registry.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono_literals;

const char16_t* const lock_queue = u"TALO/Hearthpane";

// A device with the log switched on; `log_text` is what the process has logged on it so far.
class LoggedDevice {
public:
    LoggedDevice() {
        // The log notices the switch, not the device: seeing it off first makes it start a file
        // of this device when it is switched on.
        get_log();
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1);
    }

    // Reads the first .txt file found in the device's Temp directory, and returns an empty text if
    // there is none.
    std::u16string log_text() const {
        for (const auto& entry : std::filesystem::directory_iterator(device_.host("Temp"))) {
            if (entry.path().extension() != ".txt") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            std::u16string text;
            // Skips the two bytes that lead the file, then joins pairs low byte first, so 61 00
            // gives "a". The bound drops an odd last byte, and the unsigned casts keep bytes from
            // 80 up from spreading their sign into the high half.
            for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
                text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8));
            }
            return text;
        }
        return {};
    }

private:
    test::ScratchDevice device_;
};

// The daemon's end of the queue.
class Reader {
public:
    Reader() {
        // In order: structure size, no flags, at most 10 messages, 274 bytes per message, and read
        // access.
        MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
        handle_ = CreateMsgQueue(lock_queue, &options);
    }
    ~Reader() { CloseMsgQueue(handle_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    HANDLE get() const { return handle_; }

    // Returns the code of the next message, or -1 if the read fails or the message is not one byte
    // long. The zero timeout makes an empty queue fail at once instead of blocking the test.
    int read() {
        BYTE buffer[536];
        DWORD size = 0;
        if (!ReadMsgQueue(handle_, buffer, sizeof buffer, &size, 0, nullptr) || size != 1) {
            return -1;
        }
        return buffer[0];
    }

private:
    HANDLE handle_;
};

TEST(WriteQueue, WriteSucceedsOnlyWhileAReaderExistsAndIsLoggedEitherWay) {
    LoggedDevice device;
    {
        // The block closes this writer before the reader opens, so the refused 16 must not turn up
        // in the later reads.
        WriteQueue queue(lock_queue);
        ASSERT_TRUE(queue.create());
        EXPECT_FALSE(queue.write_message(16));
    }
    EXPECT_EQ(device.log_text(), u"create write_queue begin\n"
                                 u"create write_queue end true\n"
                                 u"write_message begin 16\n"
                                 u"write_message end false WriteMsgQueue\n");

    Reader reader;
    ASSERT_NE(reader.get(), nullptr);
    WriteQueue queue(lock_queue);
    ASSERT_TRUE(queue.create());
    EXPECT_TRUE(queue.write_message(200));
    // Compares the end of the log because the lines of the first part are still in it.
    EXPECT_TRUE(device.log_text().ends_with(u"write_message begin 200\nwrite_message end true\n"));
    // Only the message written while the reader existed is there.
    EXPECT_EQ(reader.read(), 200);
    EXPECT_EQ(reader.read(), -1);
}

TEST(WriteQueue, FailuresAreReportedAndLogged) {
    LoggedDevice device;
    WriteQueue unopened(lock_queue);
    EXPECT_FALSE(unopened.write_message(17));
    // A name longer than MAX_PATH makes create fail; the write after it must then fail and be
    // logged just like one on a queue that was never created.
    WriteQueue unnamable(std::u16string(MAX_PATH + 1, u'x'));
    EXPECT_FALSE(unnamable.create());
    EXPECT_FALSE(unnamable.write_message(17));
    EXPECT_EQ(device.log_text(), u"write_message begin 17\n"
                                 u"write_message end false WriteMsgQueue\n"
                                 u"create write_queue begin\n"
                                 u"create write_queue end false CreateMsgQueue\n"
                                 u"write_message begin 17\n"
                                 u"write_message end false WriteMsgQueue\n");
}

TEST(WriteQueue, SecondCreateClosesTheFirstHandle) {
    test::ScratchDevice device;
    // Other handles may be open in the process, so the counts are compared with this starting
    // value.
    const std::size_t before = ce::open_handle_count();
    {
        WriteQueue queue(lock_queue);
        ASSERT_TRUE(queue.create());
        EXPECT_EQ(ce::open_handle_count(), before + 1);
        ASSERT_TRUE(queue.create());
        // Still one more than before: a leaked first handle would make it two.
        EXPECT_EQ(ce::open_handle_count(), before + 1);
    }
    EXPECT_EQ(ce::open_handle_count(), before);
}

TEST(WriteQueue, WithTenUnreadMessagesTheNextWriteFailsAfterAboutASecond) {
    test::ScratchDevice device;
    Reader reader;
    ASSERT_NE(reader.get(), nullptr);
    // Each code comes from a writer that is closed straight afterwards. The reader's handle keeps
    // the queue and its messages alive, and ten messages reach the limit set in its options.
    for (BYTE code = 1; code <= 10; ++code) {
        WriteQueue queue(lock_queue);
        ASSERT_TRUE(queue.create());
        ASSERT_TRUE(queue.write_message(code));
    }
    WriteQueue queue(lock_queue);
    ASSERT_TRUE(queue.create());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.write_message(11));
    // The lower bound leaves some slack under one second. There is no upper bound, so a slow
    // machine does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(reader.read(), 1); // the waiting messages are untouched
}

} // namespace
