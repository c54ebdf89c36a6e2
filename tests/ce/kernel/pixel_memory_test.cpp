#include "ce/kernel/pixel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Blocks start on a cache line, so that rows whose length is a multiple of one fill whole lines.
TEST(PixelMemory, HeapAndMappedBlocksComeZeroedAlignedAndWritableToTheirEnd) {
    for (const std::size_t bytes :
         {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{4096},
          std::size_t{96} * 96 * 2, (std::size_t{128} << 10) - 1, std::size_t{128} << 10,
          std::size_t{480} * 640 * 2 + 3}) {
        ce::PixelMemory memory = ce::allocate_pixel_memory(bytes);
        ASSERT_TRUE(memory) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.get()) % 64, 0u) << bytes;
        const std::size_t usable = std::max<std::size_t>(bytes, 1);
        EXPECT_TRUE(std::all_of(memory.get(), memory.get() + usable, [](std::uint8_t byte) {
            return byte == 0;
        })) << bytes;
        memory[0] = 1;
        memory[usable - 1] = 2;
    }
}

bool all_zero(const ce::PixelMemory& memory, std::size_t bytes) {
    return std::all_of(memory.get(), memory.get() + bytes,
                       [](std::uint8_t byte) { return byte == 0; });
}

// A large block freed may come back for the next request of its size: cleared all the same, and a
// request of another size gets a block of its own.
TEST(PixelMemory, ABlockFreedAndAskedForAgainComesBackZeroed) {
    constexpr std::size_t screen = std::size_t{480} * 640 * 2;
    for (const std::size_t again : {screen, screen + 4096, std::size_t{200} << 10}) {
        ce::PixelMemory first = ce::allocate_pixel_memory(screen);
        ASSERT_TRUE(first);
        std::fill(first.get(), first.get() + screen, std::uint8_t{0xA5});
        first.reset();
        ce::PixelMemory second = ce::allocate_pixel_memory(again);
        ASSERT_TRUE(second) << again;
        EXPECT_TRUE(all_zero(second, again)) << again;
        second[again - 1] = 1;
    }
}

// Threads that make and free blocks of the same size at once each get a block of their own.
TEST(PixelMemory, ThreadsMakingAndFreeingBlocksGetBlocksOfTheirOwn) {
    constexpr std::size_t bytes = std::size_t{256} << 10;
    std::vector<std::thread> threads;
    std::atomic<int> faults{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                ce::PixelMemory memory = ce::allocate_pixel_memory(bytes);
                if (!memory || !all_zero(memory, bytes)) {
                    ++faults;
                    return;
                }
                std::fill(memory.get(), memory.get() + bytes, static_cast<std::uint8_t>(t + 1));
                if (!std::all_of(memory.get(), memory.get() + bytes,
                                 [t](std::uint8_t byte) { return byte == t + 1; })) {
                    ++faults;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(faults.load(), 0);
}

} // namespace
