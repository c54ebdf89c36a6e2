/*
 * Checks the message queue of a thread: posting, sending, filtering, quitting, timers, capture and
 * painting. Each test gets two windows of one class, whose procedure logs every call in a shared
 * list before handling it, so a test can tell messages taken from the queue from those delivered
 * straight to the procedure. Setup empties both the queue and the log, so each test starts from
 * nothing pending.
 */
#include "ce/kernel/last_error.h"
#include "ce/kernel/threads.h"
#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "ce/user/window_geometry.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    // The thread the procedure ran on, which shows where a message sent from another thread was
    // handled.
    DWORD thread;
};
// Appended to without a lock. That holds only because the procedure runs on the thread that owns
// the windows, the same one that reads the list.
std::vector<Seen> seen;
std::atomic<bool> timer_callback_ran{false};

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    seen.push_back({window, message, wparam, lparam, GetCurrentThreadId()});
    if (message == WM_USER + 7) {
        // A recognisable answer for the send tests: 21 sent in wparam comes back as 42.
        return static_cast<LRESULT>(wparam * 2);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void timer_callback(HWND, UINT, UINT_PTR, DWORD) {
    timer_callback_ran = true;
}

bool readable(int fd) {
    // A timeout of zero makes this a look at the present state; it never waits.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        timer_callback_ran = false;
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = procedure;
        window_class.lpszClassName = u"TestMessages";
        RegisterClassW(&window_class);
        window_ = CreateWindowExW(0, u"TestMessages", u"m", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        other_ = CreateWindowExW(0, u"TestMessages", u"o", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        // Nothing is left over from earlier tests on this thread.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        // Creating the windows ran the procedure, and those calls are dropped here.
        seen.clear();
    }
    void TearDown() override {
        DestroyWindow(other_);
        DestroyWindow(window_);
        // The test clock is global state, so it is reset here, where it also happens after a
        // failed assertion has ended the test early.
        ce::use_real_tick_count();
    }

    test::ScratchDevice device;
    HWND window_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(MessagesTest, FiltersPickMessagesAndQuitComesAfterThePostedOnes) {
    // wparam numbers the messages in posting order. The filters below take them as 3, 2, 1, so
    // none but the first lookup by range could pass by plain queue order alone.
    PostMessageW(window_, WM_USER + 1, 1, 0);
    PostMessageW(other_, WM_USER + 2, 2, 0);
    PostMessageW(window_, WM_USER + 3, 3, 0);
    PostQuitMessage(9);

    MSG message{};
    // By range, then by window; a peek without PM_REMOVE leaves the message.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 3u);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    // Skips the older message for window_ and leaves it in the queue.
    ASSERT_EQ(GetMessageW(&message, other_, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER + 2u);
    EXPECT_EQ(message.hwnd, other_);
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER + 1u);
    // Quit only once the posted messages are gone, and whatever the filter.
    EXPECT_EQ(GetMessageW(&message, window_, WM_USER, WM_USER), FALSE);
    EXPECT_EQ(message.message, WM_QUIT);
    // The exit code given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(message.wParam, 9u);
    // Quit is reported once; taking it leaves the queue empty.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    // An invalid window gives -1, not FALSE, which is why a loop on GetMessageW has to test for
    // more than zero.
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x12345), 0, 0), -1);
}

TEST_F(MessagesTest, PeekFillsTheWholeRecordWithTheTimeStampAsGetDoes) {
    ce::set_test_tick_count(5000);
    PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    ce::set_test_tick_count(6000);
    PostMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    // Moved on before anything is read, so a stamp taken at retrieval would show 9000 instead of
    // the posting times 5000 and 6000.
    ce::set_test_tick_count(9000);

    MSG peeked{};
    ASSERT_TRUE(PeekMessageW(&peeked, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(peeked.hwnd, window_);
    EXPECT_EQ(peeked.message, WM_LBUTTONDOWN);
    EXPECT_EQ(peeked.wParam, MK_LBUTTON);
    EXPECT_EQ(peeked.time, 5000u);
    // Follows the message last retrieved, so it changes with each read.
    EXPECT_EQ(GetMessageTime(), 5000);
    MSG got{};
    ASSERT_TRUE(GetMessageW(&got, nullptr, 0, 0));
    EXPECT_EQ(got.time, 6000u);
    EXPECT_EQ(GetMessageTime(), 6000);
}

TEST_F(MessagesTest, OtherThreadsPostAndSendIntoTheOwningThread) {
    const DWORD owner = GetCurrentThreadId();
    LRESULT answer = 0;
    std::thread sender([&] {
        PostMessageW(window_, WM_USER + 1, 11, 0);
        // Waits until the owning thread has handled it, inside its GetMessageW.
        answer = SendMessageW(window_, WM_USER + 7, 21, 0);
        PostMessageW(window_, WM_USER + 2, 12, 0);
    });
    MSG message{};
    std::vector<UINT> taken;
    // The second post happens only after the send has returned, so collecting two messages also
    // means the send has been handled. Waiting in GetMessageW is what lets this thread serve it.
    while (taken.size() < 2 && GetMessageW(&message, nullptr, 0, 0) > 0) {
        taken.push_back(message.message);
        DispatchMessageW(&message);
    }
    // Must come after the loop: joining earlier would leave this thread waiting for a sender that
    // is itself waiting for this thread.
    sender.join();
    EXPECT_EQ(answer, 42);
    // The sent message was handled on the owning thread and never came out of GetMessageW.
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    // The thread check inside the loop would pass unnoticed if the message had never been logged,
    // so its presence is checked separately.
    bool handled = false;
    for (const auto& entry : seen) {
        if (entry.message == WM_USER + 7) {
            handled = true;
            EXPECT_EQ(entry.thread, owner);
        }
    }
    EXPECT_TRUE(handled);
    // On the same thread a send is a direct call.
    EXPECT_EQ(SendMessageW(window_, WM_USER + 7, 5, 0), 10);
}

TEST_F(MessagesTest, QueueDescriptorPollsReadableWhileSomethingWaits) {
    const int fd = ce::message_queue_fd();
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(readable(fd));
    // Joined before polling, so the message is certain to have been posted by another thread by
    // then.
    std::thread([&] { PostMessageW(window_, WM_USER + 1, 0, 0); }).join();
    EXPECT_TRUE(readable(fd));
    PostMessageW(window_, WM_USER + 2, 0, 0);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(readable(fd)); // one is left
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(readable(fd));
}

TEST_F(MessagesTest, TimersComeWhenDueAndStopWhenKilled) {
    ASSERT_EQ(SetTimer(window_, 3, 20, nullptr), 3u);
    MSG message{};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, window_);
    EXPECT_EQ(message.wParam, 3u);
    // The bound is a little below the 20 ms requested, leaving room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    // Posted messages go before a due timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // After the sleep the timer is due again, yet the message posted later is still taken first.
    PostMessageW(window_, WM_USER + 1, 0, 0);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 1u);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_TRUE(KillTimer(window_, 3));
    // Two full periods, long enough for a timer still running to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(window_, 3));
}

TEST_F(MessagesTest, ThreadTimerCallsItsProcedureAndAForgedOneIsNotCalled) {
    // A WM_TIMER naming a procedure that no timer of this thread has is not called.
    PostMessageW(nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(timer_callback));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_FALSE(timer_callback_ran);

    // Without a window the requested id of 0 isn't used; the returned id names the timer and is
    // needed to recognise and kill it.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, timer_callback);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, id);
    // The callback runs here, in the dispatch; retrieving the message doesn't call it.
    DispatchMessageW(&message);
    EXPECT_TRUE(timer_callback_ran);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessagesTest, LosingTheCaptureSendsCaptureChangedAtOnce) {
    EXPECT_EQ(SetCapture(window_), nullptr);
    EXPECT_EQ(GetCapture(), window_);
    seen.clear();
    // Returns the window that had the capture before. That window gets the one logged message,
    // with the new holder in lparam.
    EXPECT_EQ(SetCapture(other_), window_);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, window_);
    EXPECT_EQ(seen[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(seen[0].lparam, reinterpret_cast<LPARAM>(other_));

    seen.clear();
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(seen.size(), 1u); // inside ReleaseCapture, not through the queue
    EXPECT_EQ(seen[0].window, other_);
    EXPECT_EQ(seen[0].message, WM_CAPTURECHANGED);
    // Nobody takes over on a release, so no new holder is named.
    EXPECT_EQ(seen[0].lparam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    seen.clear();
    // Releasing when nothing is captured still succeeds but notifies no window.
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(seen.empty());
}

TEST_F(MessagesTest, InvalidatedWindowsPaintAfterPostedMessages) {
    EXPECT_TRUE(InvalidateRect(window_, nullptr, FALSE));
    // Posted after the invalidation but retrieved before the paint, which waits until no posted
    // message is left.
    PostMessageW(window_, WM_USER + 1, 0, 0);
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 1u);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_PAINT);
    EXPECT_EQ(message.hwnd, window_);
    DispatchMessageW(&message); // the default handling validates
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    RECT area{1, 2, 3, 4};
    InvalidateRect(window_, &area, FALSE);
    RECT taken{};
    // Hands over the pending area and clears it in one step, so the second call below finds
    // nothing.
    EXPECT_TRUE(ce::take_update_rect(window_, &taken));
    EXPECT_EQ(taken.left, 1);
    EXPECT_EQ(taken.bottom, 4);
    EXPECT_FALSE(ce::take_update_rect(window_, &taken));
}

} // namespace
