/*
 * Four threads raise one unprotected counter under a shared critical section, and the total shows
 * whether an increment was lost. The section and the counter outlive the threads, which hold
 * references to them.
 */
#include "platform/critical_section.h"

#include "platform/thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Adds to a plain counter that only the section protects, entering it twice each time.
class Adder : public Thread {
public:
    Adder(CriticalSection& section, long& counter)
        : section_(section)
        , counter_(counter) {}

protected:
    void run() override {
        for (int i = 0; i < 50000; ++i) {
            CriticalSectionLock outer(section_);
            // The same thread enters again while it holds the section; without nesting it would
            // wait for itself here.
            CriticalSectionLock inner(section_);
            ++counter_;
        }
    }

private:
    CriticalSection& section_;
    long& counter_;
};

TEST(CriticalSectionLock, ExcludesOtherThreadsAndNests) {
    CriticalSection section;
    long counter = 0;
    std::vector<std::unique_ptr<Adder>> adders;
    for (int t = 0; t < 4; ++t) {
        adders.push_back(std::make_unique<Adder>(section, counter));
        ASSERT_TRUE(adders.back()->start());
    }
    for (auto& adder : adders) {
        adder->join();
    }
    // The counter is read without the section only because every thread has been joined.
    EXPECT_EQ(counter, 4 * 50000);
}

} // namespace
