#include "ce/kernel/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Thing {
    int value = 0;
};

TEST(HandleTable, HandlesStartAboveTheBaseAndAreNeverReused) {
    ce::HandleTable<Thing> table(0x1000);
    void* first = table.insert(std::make_shared<Thing>(Thing{1}));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first), 0x1004u);
    ASSERT_NE(table.remove(first), nullptr);
    void* second = table.insert(std::make_shared<Thing>(Thing{2}));
    EXPECT_NE(second, first);
    EXPECT_EQ(table.lookup(first), nullptr); // a stale handle stays refused
    EXPECT_EQ(table.lookup(second)->value, 2);
}

TEST(HandleTable, RemoveHandsTheObjectBackOnceAndSizeCountsOpenHandles) {
    ce::HandleTable<Thing> table(0x2000);
    auto thing = std::make_shared<Thing>(Thing{7});
    void* handle = table.insert(thing);
    table.insert(std::make_shared<Thing>());
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.remove(handle), thing);
    EXPECT_EQ(table.remove(handle), nullptr);
    EXPECT_EQ(table.remove(nullptr), nullptr);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(thing.use_count(), 1); // the table holds it no longer
}

// Handles used a moment ago are found without the hash: removing one, and growing the table past
// a rehash, must still give every handle its own object or none.
TEST(HandleTable, RecentlyFoundHandlesStayRightThroughRemovalAndGrowth) {
    ce::HandleTable<Thing> table(0x3000);
    std::vector<void*> handles;
    for (int i = 0; i < 6; ++i) {
        handles.push_back(table.insert(std::make_shared<Thing>(Thing{i})));
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(table.lookup(handles[i])->value, i);
        }
    }
    ASSERT_EQ(table.lookup(handles[5])->value, 5);
    ASSERT_NE(table.remove(handles[5]), nullptr);
    EXPECT_EQ(table.lookup(handles[5]), nullptr);
    for (int i = 6; i < 2000; ++i) {
        handles.push_back(table.insert(std::make_shared<Thing>(Thing{i})));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.lookup(handles[i])->value, i);
    }
    EXPECT_EQ(table.lookup(handles[5]), nullptr);
    EXPECT_EQ(table.lookup(handles[1999])->value, 1999);
}

} // namespace
