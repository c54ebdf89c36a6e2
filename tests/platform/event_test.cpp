/*
 * Checks that a wait on an Event blocks until another thread sets it, for both values of its
 * constructor flag.
 */
#include "platform/event.h"

#include "ce/kernel/threads.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Sets the event a little later, after marking that it did.
class Setter : public Thread {
public:
    explicit Setter(Event& event)
        : event_(event) {}
    std::atomic<bool> done{false};

protected:
    void run() override {
        Sleep(50);
        // The flag goes up before the event is set, so a wait that returns while it is still false
        // returned too early.
        done = true;
        event_.set();
    }

private:
    Event& event_;
};

TEST(EventWrapper, WaitBlocksUntilAnotherThreadSetsIt) {
    for (bool manual : {false, true}) {
        Event event(manual);
        Setter setter(event);
        ASSERT_TRUE(setter.start());
        event.wait();
        EXPECT_TRUE(setter.done) << "the wait returned before the event was set";
        setter.join();
        if (manual) {
            event.wait(); // stays set
        }
    }
}

} // namespace
