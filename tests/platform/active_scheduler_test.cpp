#include "platform/active_scheduler.h"

#include "ce/user/messages.h"
#include "platform/active_object.h"
#include "platform/event.h"
#include "platform/registry.h"
#include "platform/thread.h"
#include "platform/wide_text.h"
#include "tests/support/runs_through.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// An active object that records its runs. One still active when it goes is cancelled (its
// DoCancel then completes it at once), so that a failed check does not end the whole process.
class Probe : public CActive {
public:
    explicit Probe(std::vector<int>* order = nullptr)
        : order_(order) {}
    ~Probe() override {
        if (is_active()) {
            on_cancel = nullptr;
            cancel();
        }
    }

    int runs = 0;
    std::function<void()> on_run;
    std::function<void()> on_cancel;

protected:
    void RunL() override {
        ++runs;
        if (order_) {
            order_->push_back(id());
        }
        if (on_run) {
            on_run();
        }
    }
    void DoCancel() override {
        if (on_cancel) {
            on_cancel();
        } else {
            notify();
        }
    }

private:
    std::vector<int>* order_;
};

class Bare : public CActive {
protected:
    void RunL() override {}
    void DoCancel() override {}
};

class ActiveObjects : public testing::Test {
protected:
    // Dispatches what waits in this thread's queue, as the application's message loop does, and
    // counts the completion messages that reached the scheduler's window.
    int pump() {
        int completion_messages = 0;
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.hwnd == scheduler.window() &&
                message.message == CActiveScheduler::completion_message) {
                ++completion_messages;
            }
            DispatchMessageW(&message);
        }
        return completion_messages;
    }

    test::ScratchDevice device;
    CActiveScheduler scheduler{nullptr, u"TessaroClass_Test"};
};

TEST_F(ActiveObjects, HiddenWindowIsNamedAfterTheApplicationsClass) {
    test::expect_runs_through(device, [&] {
        char16_t text[64] = {};
        ASSERT_GT(GetClassNameW(scheduler.window(), text, 64), 0);
        EXPECT_EQ(std::u16string(text), u"CActiveTessaroClass_Test");
        ASSERT_GT(GetWindowTextW(scheduler.window(), text, 64), 0);
        EXPECT_EQ(std::u16string(text), u"CActiveTessaroClass_Test");
        EXPECT_FALSE(IsWindowVisible(scheduler.window()));
        EXPECT_EQ(CActiveScheduler::instance(), &scheduler);
    });
}

TEST_F(ActiveObjects, CompletionsRunInNotifyOrderInOnePassAndMayRearm) {
    test::expect_runs_through(device, [&] {
        std::vector<int> order;
        Probe a(&order);
        Probe b(&order);
        a.on_run = [&] {
            if (a.runs == 1) {
                a.set_active();
                a.notify();
            }
        };
        a.set_active();
        b.set_active();
        b.notify();
        a.notify();
        EXPECT_TRUE(order.empty());

        scheduler.process_actives();
        EXPECT_EQ(order, (std::vector<int>{b.id(), a.id(), a.id()}));
        EXPECT_FALSE(a.is_active());
        EXPECT_FALSE(b.is_active());

        pump();
        EXPECT_EQ(order.size(), 3u);
    });
}

TEST_F(ActiveObjects, SecondNotifyOfAWaitingObjectRunsItOnce) {
    test::expect_runs_through(device, [&] {
        Probe probe;
        probe.set_active();
        probe.notify();
        probe.notify();
        EXPECT_GE(pump(), 1);
        EXPECT_EQ(probe.runs, 1);
        EXPECT_FALSE(probe.is_active());

        probe.set_active();
        probe.notify();
        pump();
        EXPECT_EQ(probe.runs, 2);
    });
}

class Worker : public Thread {
public:
    Worker(CActive& object, Event& taken)
        : object_(object)
        , taken_(taken) {}
    int result = 0;

protected:
    void run() override {
        result = 42;
        object_.notify();
        taken_.wait();
    }

private:
    CActive& object_;
    Event& taken_;
};

TEST_F(ActiveObjects, CompletionFromAWorkerRunsOnTheUserInterfaceThread) {
    test::expect_runs_through(device, [&] {
        Event taken(false);
        Probe probe;
        Worker worker(probe, taken);
        std::optional<std::thread::id> ran_on;
        int seen_result = 0;
        probe.on_run = [&] {
            ran_on = std::this_thread::get_id();
            seen_result = worker.result;
            taken.set();
            PostQuitMessage(0);
        };
        probe.set_active();
        ASSERT_TRUE(worker.start());

        bool through_completion_message = false;
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            through_completion_message |= message.hwnd == scheduler.window() &&
                                          message.message == CActiveScheduler::completion_message;
            DispatchMessageW(&message);
        }
        worker.join();
        EXPECT_EQ(CActiveScheduler::completion_message, 1029u);
        EXPECT_TRUE(through_completion_message);
        EXPECT_EQ(ran_on, std::this_thread::get_id());
        EXPECT_EQ(seen_result, 42);
        EXPECT_EQ(probe.runs, 1);
    });
}

TEST_F(ActiveObjects, CancelWaitsForALateCompletionAndKeepsTheOthers) {
    test::expect_runs_through(device, [&] {
        Probe cancelled;
        Probe other;
        std::thread late;
        cancelled.on_cancel = [&] {
            late = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                cancelled.notify();
            });
        };
        other.set_active();
        other.notify();
        cancelled.set_active();

        cancelled.cancel();
        late.join();
        EXPECT_FALSE(cancelled.is_active());

        pump();
        EXPECT_EQ(cancelled.runs, 0);
        EXPECT_EQ(other.runs, 1);

        cancelled.cancel(); // idle: nothing to wait for
        EXPECT_EQ(cancelled.runs, 0);
    });
}

TEST_F(ActiveObjects, ASecondCompletionAfterCancelTookTheFirstIsDropped) {
    test::expect_runs_through(device, [&] {
        Probe probe;
        probe.set_active();
        probe.cancel(); // its DoCancel completes it at once
        probe.notify(); // the work's own completion, arriving late
        pump();
        EXPECT_EQ(probe.runs, 0);
        EXPECT_FALSE(probe.is_active());

        // Armed again, a completion runs as ever.
        probe.set_active();
        probe.notify();
        pump();
        EXPECT_EQ(probe.runs, 1);
    });
}

TEST_F(ActiveObjects, CompletionsFromAWorkerRacingCancelNeverBreakTheScheduler) {
    test::expect_runs_through(device, [&] {
        Probe probe;
        probe.on_cancel = [] {}; // the worker's completion is the one cancel waits for
        for (int round = 0; round < 2000; ++round) {
            probe.set_active();
            std::thread worker([&] {
                probe.notify();
                probe.notify();
            });
            probe.cancel();
            worker.join();
            EXPECT_FALSE(probe.is_active());
            pump();
        }
        EXPECT_EQ(probe.runs, 0);
    });
}

TEST_F(ActiveObjects, CancelEndedByTheQuitMessageLeavesItForTheLoop) {
    test::expect_runs_through(device, [&] {
        Probe probe;
        probe.on_cancel = [] {}; // the completion never comes by itself
        probe.set_active();
        PostQuitMessage(7);
        probe.cancel();

        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_QUIT);
        EXPECT_EQ(message.wParam, 7u);

        probe.notify();
        pump();
    });
}

// The text the log file of this process holds, after its byte-order mark.
std::string log_text(const test::ScratchDevice& device) {
    for (const auto& entry : std::filesystem::directory_iterator(device.host("Temp"))) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) {
            return {};
        }
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return narrowed(text);
    }
    return {};
}

struct BrokenRule {
    const char* name;
    std::function<void()> scenario;
    const char* last_line; // a pattern
};

TEST(ActiveObjectsDeathTest, BrokenRulesEndTheProcessWithTheirLine) {
    const std::vector<BrokenRule> rules = {
        {"set_active twice",
         [] {
             CActiveScheduler scheduler(nullptr, u"TessaroClass_Test");
             Bare bare;
             bare.set_active();
             bare.set_active();
         },
         "Gluck: Object [0-9]+ is already active @ CActiveScheduler::set_active\\(\\)\n"},
        {"notify while idle",
         [] {
             CActiveScheduler scheduler(nullptr, u"TessaroClass_Test");
             Bare bare;
             bare.notify();
         },
         "Gluck: Active object [0-9]+ is not active @ CActiveScheduler::notify\\(\\)\n"},
        {"destroyed while active",
         [] {
             CActiveScheduler scheduler(nullptr, u"TessaroClass_Test");
             auto bare = std::make_unique<Bare>();
             bare->set_active();
             bare.reset();
         },
         "Gluck: Active object [0-9]+ is already active @ CActive::~CActive\\(\\)\n"},
        {"scheduler ends before an active object",
         [] {
             Bare bare;
             CActiveScheduler scheduler(nullptr, u"TessaroClass_Test");
             bare.set_active();
         },
         "Gluck: Some active objects still live while scheduler is terminating "
         "active_counter=1 @ \n"},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.name);
        test::ScratchDevice device;
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        EXPECT_EXIT(rule.scenario(), testing::ExitedWithCode(0), "");
        const std::string text = log_text(device);
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string(rule.last_line) + "$"))) << text;
    }
}

} // namespace
