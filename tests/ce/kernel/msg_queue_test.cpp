#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <mqueue.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char16_t* const lock_queue = u"TALO/Hearthpane";

// An open queue end, closed when the test lets go of it.
class QueueEnd {
public:
    QueueEnd(const char16_t* name, bool read_access, DWORD flags = 0, DWORD max_messages = 10,
             DWORD max_message = 274) {
        MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), flags, max_messages, max_message,
                                read_access ? TRUE : FALSE};
        handle_ = CreateMsgQueue(name, &options);
        error_ = GetLastError();
    }
    ~QueueEnd() {
        if (handle_) {
            CloseMsgQueue(handle_);
        }
    }
    QueueEnd(const QueueEnd&) = delete;
    QueueEnd& operator=(const QueueEnd&) = delete;

    HANDLE get() const { return handle_; }
    DWORD open_error() const { return error_; }

    // The result of writing one byte, and the error when it failed.
    DWORD write_byte(BYTE code, DWORD timeout = 1000, DWORD flags = 0) {
        if (WriteMsgQueue(handle_, &code, 1, timeout, flags)) {
            return ERROR_SUCCESS;
        }
        return GetLastError();
    }

    // One message read within `timeout`; nothing (and the error in `error`) when none came.
    std::optional<std::vector<BYTE>> read(DWORD timeout, DWORD* flags = nullptr,
                                          DWORD* error = nullptr) {
        std::vector<BYTE> buffer(536);
        DWORD size = 0;
        if (!ReadMsgQueue(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &size, timeout,
                          flags)) {
            if (error) {
                *error = GetLastError();
            }
            return std::nullopt;
        }
        buffer.resize(size);
        return buffer;
    }

private:
    HANDLE handle_ = nullptr;
    DWORD error_ = ERROR_SUCCESS;
};

std::filesystem::path ce_device() {
    return std::filesystem::path(HP_BIN_DIR) / "ce-device";
}

// A reader in a process of its own; its read end is open once the constructor returns.
class ReaderProcess {
public:
    explicit ReaderProcess(const std::string& name, std::vector<std::string> modes = {}) {
        modes.insert(modes.begin(), name);
        process_.emplace(test::test_program("queue_reader"), modes);
        ready_ = process_->read_line(30s) == "ready";
    }
    bool ready() const { return ready_; }
    std::optional<std::string> next_line() { return process_->read_line(30s); }
    void kill() { process_->kill(); }

private:
    std::optional<test::SpawnedProcess> process_;
    bool ready_ = false;
};

TEST(MsgQueue, WriteWithoutAnyReaderFailsAndQueuesNothing) {
    test::ScratchDevice device;
    QueueEnd writer(lock_queue, false); // a writer may open before any reader exists
    ASSERT_NE(writer.get(), nullptr);
    EXPECT_EQ(writer.write_byte(16), ERROR_PIPE_NOT_CONNECTED);

    QueueEnd reader(lock_queue, true);
    ASSERT_NE(reader.get(), nullptr);
    DWORD error = 0;
    EXPECT_FALSE(reader.read(0, nullptr, &error));
    EXPECT_EQ(error, ERROR_TIMEOUT);

    // Now that a read end exists, the same writer gets through.
    EXPECT_EQ(writer.write_byte(17), ERROR_SUCCESS);
    EXPECT_EQ(reader.read(0), std::vector<BYTE>{17});
}

TEST(MsgQueue, BrokenWritesAreAllowedOnlyWhenAskedFor) {
    test::ScratchDevice device;
    QueueEnd writer(lock_queue, false, MSGQUEUE_ALLOW_BROKEN);
    EXPECT_EQ(writer.write_byte(42), ERROR_SUCCESS);
    // The queue lives while the writer holds it, so a reader that comes finds the message.
    QueueEnd reader(lock_queue, true);
    EXPECT_EQ(reader.read(0), std::vector<BYTE>{42});
}

TEST(MsgQueue, ReaderInAnotherProcessReceivesEveryMessageAndGoesWithItsProcess) {
    test::ScratchDevice device;
    ReaderProcess reader("TALO/Hearthpane");
    ASSERT_TRUE(reader.ready());

    QueueEnd writer(lock_queue, false);
    EXPECT_EQ(writer.write_byte(200), ERROR_SUCCESS);
    EXPECT_EQ(writer.write_byte(13), ERROR_SUCCESS);
    EXPECT_EQ(writer.write_byte(0), ERROR_SUCCESS);
    test::SpawnedProcess tool(ce_device(), {"queue", "write", "TALO/Hearthpane", "20", "255"});
    EXPECT_EQ(tool.wait(10s), 0);

    for (const char* expected : {"1 c8", "1 0d", "1 00", "1 14", "1 ff"}) {
        EXPECT_EQ(reader.next_line(), expected);
    }

    reader.kill();
    EXPECT_EQ(writer.write_byte(14), ERROR_PIPE_NOT_CONNECTED);
}

TEST(MsgQueue, FullQueueMakesTheWriterWaitItsTimeOutAndFail) {
    test::ScratchDevice device;
    ReaderProcess holder("TALO/Hearthpane", {"hold"});
    ASSERT_TRUE(holder.ready());
    QueueEnd writer(lock_queue, false);
    for (BYTE code = 1; code <= 10; ++code) {
        ASSERT_EQ(writer.write_byte(code), ERROR_SUCCESS) << int(code);
    }
    EXPECT_EQ(WaitForSingleObject(writer.get(), 0), WAIT_TIMEOUT); // no room: not signalled

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(writer.write_byte(11, 1000), ERROR_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(writer.write_byte(11, 0), ERROR_TIMEOUT);

    // Exactly the ten are waiting, oldest first; each one read makes room again.
    QueueEnd reader(lock_queue, true);
    for (BYTE code = 1; code <= 10; ++code) {
        EXPECT_EQ(reader.read(0), std::vector<BYTE>{code});
        EXPECT_EQ(WaitForSingleObject(writer.get(), 0), WAIT_OBJECT_0);
    }
    EXPECT_FALSE(reader.read(0));
    holder.kill(); // before the last handles close, so that they remove the host queue
}

TEST(MsgQueue, MessageSizeIsBoundedAndAlertsComeFirst) {
    test::ScratchDevice device;
    QueueEnd reader(lock_queue, true);
    QueueEnd writer(lock_queue, false);
    std::vector<BYTE> longest(274, 0x5A);
    std::vector<BYTE> too_long(275, 0x5A);

    EXPECT_FALSE(WriteMsgQueue(writer.get(), too_long.data(), 275, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_TRUE(WriteMsgQueue(writer.get(), longest.data(), 274, 0, 0));
    EXPECT_EQ(reader.read(0), longest);

    // A buffer too small for the message: the message is taken and its size told.
    ASSERT_TRUE(WriteMsgQueue(writer.get(), longest.data(), 274, 0, 0));
    BYTE small[100];
    DWORD size = 0;
    EXPECT_FALSE(ReadMsgQueue(reader.get(), small, sizeof small, &size, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 274u);

    EXPECT_EQ(writer.write_byte(1), ERROR_SUCCESS);
    EXPECT_EQ(writer.write_byte(2), ERROR_SUCCESS);
    EXPECT_EQ(writer.write_byte(3, 0, MSGQUEUE_MSGALERT), ERROR_SUCCESS);
    DWORD flags = 0;
    EXPECT_EQ(reader.read(0, &flags), std::vector<BYTE>{3});
    EXPECT_EQ(flags, MSGQUEUE_MSGALERT);
    EXPECT_EQ(reader.read(0, &flags), std::vector<BYTE>{1});
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(reader.read(0), std::vector<BYTE>{2});
}

TEST(MsgQueue, MisuseIsRefused) {
    test::ScratchDevice device;
    QueueEnd reader(lock_queue, true);
    QueueEnd writer(lock_queue, false);
    BYTE byte = 1;
    DWORD size = 0;

    EXPECT_FALSE(ReadMsgQueue(writer.get(), &byte, 1, &size, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(WriteMsgQueue(reader.get(), &byte, 1, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(WriteMsgQueue(INVALID_HANDLE_VALUE, &byte, 1, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseMsgQueue(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    MSGQUEUEOPTIONS wrong_size{19, 0, 10, 274, TRUE};
    EXPECT_EQ(CreateMsgQueue(lock_queue, &wrong_size), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    EXPECT_EQ(CreateMsgQueue(nullptr, &options), nullptr);
}

TEST(MsgQueue, QueueHandleIsWaitedOnBesideOthers) {
    test::ScratchDevice device;
    QueueEnd first(u"first", true);
    QueueEnd second(u"second", true);
    const HANDLE handles[] = {first.get(), second.get()};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 100), WAIT_TIMEOUT);

    test::SpawnedProcess tool(ce_device(), {"queue", "write", "second", "7"});
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 10000), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(tool.wait(10s), 0);
    // The wait took nothing: the message is still there to read.
    EXPECT_EQ(second.read(0), std::vector<BYTE>{7});
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(MsgQueue, FirstHandleAfterAllWereClosedFindsTheQueueEmpty) {
    test::ScratchDevice device;
    {
        ReaderProcess holder("TALO/Hearthpane", {"hold"});
        ASSERT_TRUE(holder.ready());
        QueueEnd writer(lock_queue, false);
        ASSERT_EQ(writer.write_byte(16), ERROR_SUCCESS);
        ASSERT_EQ(writer.write_byte(17), ERROR_SUCCESS);
        // The writer closes first; the reader then dies without closing anything.
    }
    QueueEnd reader(lock_queue, true);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_FALSE(reader.read(0));
}

TEST(MsgQueue, FirstReaderDropsWhatWasWrittenForAReaderThatWent) {
    test::ScratchDevice device;
    QueueEnd writer(lock_queue, false);
    QueueEnd broken_writer(lock_queue, false, MSGQUEUE_ALLOW_BROKEN);
    {
        ReaderProcess dead("TALO/Hearthpane", {"hold"});
        ASSERT_TRUE(dead.ready());
        ASSERT_EQ(writer.write_byte(13), ERROR_SUCCESS);
        ASSERT_EQ(writer.write_byte(16, 0, MSGQUEUE_MSGALERT), ERROR_SUCCESS);
        dead.kill(); // unread; the writers here keep the queue alive
    }
    // Written while nobody reads: the next reader is meant to find these, in their order.
    ASSERT_EQ(broken_writer.write_byte(30), ERROR_SUCCESS);
    ASSERT_EQ(broken_writer.write_byte(31, 0, MSGQUEUE_MSGALERT), ERROR_SUCCESS);
    ASSERT_EQ(broken_writer.write_byte(32), ERROR_SUCCESS);

    QueueEnd reader(lock_queue, true);
    ASSERT_NE(reader.get(), nullptr);
    DWORD flags = 0;
    EXPECT_EQ(reader.read(0, &flags), std::vector<BYTE>{31});
    EXPECT_EQ(flags, MSGQUEUE_MSGALERT);
    EXPECT_EQ(reader.read(0, &flags), std::vector<BYTE>{30});
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(reader.read(0), std::vector<BYTE>{32});
    EXPECT_FALSE(reader.read(0));

    // A second reader beside the first takes nothing away.
    ASSERT_EQ(writer.write_byte(17), ERROR_SUCCESS);
    QueueEnd second(lock_queue, true);
    EXPECT_EQ(reader.read(0), std::vector<BYTE>{17});
}

TEST(MsgQueue, NamesAreKeptApartPerNameAndDeviceRoot) {
    test::ScratchDevice device;
    ReaderProcess reader("TALO/Hearthpane");
    ASSERT_TRUE(reader.ready());
    for (const char16_t* other : {u"TALO_2fHearthpane", u"TALO\\Hearthpane", u"TALO/Hearthpane2"}) {
        QueueEnd writer(other, false);
        EXPECT_EQ(writer.write_byte(1), ERROR_PIPE_NOT_CONNECTED);
    }
    {
        test::ScratchDevice other_device;
        QueueEnd writer(lock_queue, false);
        EXPECT_EQ(writer.write_byte(1), ERROR_PIPE_NOT_CONNECTED);
    }
    QueueEnd writer(lock_queue, false);
    EXPECT_EQ(writer.write_byte(2), ERROR_SUCCESS);
    EXPECT_EQ(reader.next_line(), "1 02");
    reader.kill(); // before the last handle closes, so that it removes the host queue
}

struct ForeignFolder {
    std::filesystem::path path;
    ~ForeignFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

TEST(MsgQueue, ProcessesOfAnotherUserCannotReachTheQueue) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process as another user";
    }
    test::ScratchDevice device;
    QueueEnd reader(lock_queue, true);
    ASSERT_NE(reader.get(), nullptr);
    auto runtime = ce::runtime_dir();
    ASSERT_TRUE(runtime);
    // The other user is told the host name, which it could not know by itself.
    const auto host_name = ce::msg_queue_host_name(lock_queue);
    ASSERT_TRUE(host_name);
    // The other user's own runtime folder for this root, if it makes one, goes with the test.
    std::string foreign_name = runtime->filename().string();
    foreign_name.replace(0, foreign_name.find('-', 3), "hp-65534");
    const ForeignFolder foreign_folder{runtime->parent_path() / foreign_name};

    test::SpawnedProcess foreign(test::test_program("queue_foreign_writer"),
                                 {"65534", "TALO/Hearthpane", *host_name});
    const auto written = foreign.read_line(10s);
    ASSERT_TRUE(written);
    EXPECT_NE(*written, "written");
    EXPECT_EQ(foreign.read_line(30s), "refused " + std::to_string(EACCES));
    EXPECT_EQ(foreign.wait(10s), 0);
    EXPECT_FALSE(reader.read(0));
}

TEST(MsgQueue, AnotherUserCannotClaimTheNameOfAQueueFirst) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start processes as other users";
    }
    test::ScratchDevice device;
    const test::ScopedEnv no_private_base("XDG_RUNTIME_DIR", std::nullopt);
    auto runtime = ce::runtime_dir();
    ASSERT_TRUE(runtime);
    // The device's user is 65533 here; its runtime folder for this root goes with the test.
    std::string user_folder = runtime->filename().string();
    user_folder.replace(0, user_folder.find('-', 3), "hp-65533");
    const ForeignFolder folder{runtime->parent_path() / user_folder};
    // Everything another user (65534) can work out: the user, the root, the queue's name.
    struct Unlinked {
        std::string name;
        ~Unlinked() { ::mq_unlink(name.c_str()); }
    } claimed{"/" + user_folder + "-TALO_2fHearthpane"};
    test::SpawnedProcess squatter(test::test_program("name_squatter"),
                                  {"65534", "queue", claimed.name});
    ASSERT_EQ(squatter.read_line(10s), "made");
    EXPECT_EQ(squatter.wait(10s), 0);

    test::SpawnedProcess user(test::test_program("queue_user"), {"65533", "TALO/Hearthpane"});
    EXPECT_EQ(user.read_line(10s), "read 14");
    EXPECT_EQ(user.wait(10s), 0);
}

} // namespace
