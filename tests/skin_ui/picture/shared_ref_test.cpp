/*
 * Checks the share counting of SharedRef by letting it own a Counted, which raises a caller's int
 * when built and lowers it when destroyed. The tests compare that int with use_count() through
 * copies, moves, assignments and releases. Each test declares the int before its references,
 * because the destructor still writes to it.
 */
#include "skin_ui/picture/shared_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Counted {
    explicit Counted(int* alive)
        : alive(alive) {
        ++*alive;
    }
    ~Counted() { --*alive; }
    int* alive;
};

TEST(SharedRef, TheLastCopyDestroysTheObject) {
    int alive = 0;
    {
        SharedRef<Counted> first(std::make_unique<Counted>(&alive));
        EXPECT_EQ(first.use_count(), 1);
        SharedRef<Counted> second = first;
        EXPECT_EQ(first.use_count(), 2);
        EXPECT_EQ(second, first);
        // The move passes on second's share instead of adding one, so the count stays at 2.
        SharedRef<Counted> moved = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(moved.use_count(), 2);
        first.release();
        EXPECT_FALSE(first);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(moved.use_count(), 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(SharedRef, AssignmentTakesTheNewReferenceBeforeReleasingTheOld) {
    int alive = 0;
    SharedRef<Counted> a(std::make_unique<Counted>(&alive));
    SharedRef<Counted> b(std::make_unique<Counted>(&alive));
    a = a; // a self-assignment keeps the object
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(a.use_count(), 1);
    a = b; // a's old object goes, b's is shared
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(b.use_count(), 2);
    // An empty reference assigned over a gives up its share, which leaves b as the only owner.
    a = SharedRef<Counted>();
    EXPECT_EQ(b.use_count(), 1);
    EXPECT_EQ(SharedRef<Counted>(nullptr).use_count(), 0);
}

TEST(SharedRef, CopiesOnManyThreadsCountExactly) {
    int alive = 0;
    {
        SharedRef<Counted> shared(std::make_unique<Counted>(&alive));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 10000; ++i) {
                    // Four threads make and drop 10000 copies each; one lost update would leave
                    // the final count off 1 or destroy the object early.
                    SharedRef<Counted> copy = shared;
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(shared.use_count(), 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
