#include "ce/kernel/pixel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>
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

// The process's mapped size in pages, from /proc.
std::size_t mapped_pages() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages;
}

// Blocks made ahead on another thread while the program asks for them: each request of the size
// gets a zeroed block of its own, whether it was made ahead or by the request itself;
// a request of another size is not held up by the reserve.
TEST(PixelReserve, RequestsTakeBlocksMadeAheadOnAnotherThreadEachZeroedAndTheirOwn) {
    constexpr std::size_t screen = std::size_t{480} * 640 * 2;
    for (const int requests : {1, 3, 5}) {
        ce::PixelReserve reserve(screen, 3);
        std::thread maker([&] { reserve.make(); });
        std::vector<ce::PixelMemory> blocks;
        for (int i = 0; i < requests; ++i) {
            blocks.push_back(ce::allocate_pixel_memory(screen));
            ASSERT_TRUE(blocks.back());
            EXPECT_TRUE(all_zero(blocks.back(), screen)) << requests << " " << i;
            std::fill(blocks.back().get(), blocks.back().get() + screen,
                      static_cast<std::uint8_t>(i + 1));
        }
        ce::PixelMemory other = ce::allocate_pixel_memory(screen + 4096);
        ASSERT_TRUE(other);
        EXPECT_TRUE(all_zero(other, screen + 4096));
        maker.join();
        for (int i = 0; i < requests; ++i) {
            EXPECT_TRUE(std::all_of(blocks[i].get(), blocks[i].get() + screen,
                                    [i](std::uint8_t byte) { return byte == i + 1; }))
                << requests << " " << i;
        }
    }
}

// A reserve whose blocks are never made holds up no request; blocks nobody takes are freed when
// the reserve ends, and those not begun when it is stopped; a second reserve while one is in
// force reserves nothing.
TEST(PixelReserve, UnmadeBlocksHoldUpNoRequestAndUntakenOnesAreFreed) {
    constexpr std::size_t screen = std::size_t{480} * 640 * 2;
    {
        ce::PixelReserve never_made(screen, 2);
        EXPECT_TRUE(ce::allocate_pixel_memory(screen));
        EXPECT_TRUE(ce::allocate_pixel_memory(screen));
        EXPECT_TRUE(ce::allocate_pixel_memory(screen));
    }
    // Sizes are compared in whole blocks: the heap may map a little meanwhile.
    const std::size_t block_pages = screen / 4096;
    const std::size_t before = mapped_pages();
    {
        ce::PixelReserve untaken(screen, 4);
        ce::PixelReserve second(screen, 4);
        untaken.make();
        second.make();
        EXPECT_GE(mapped_pages(), before + 4 * block_pages);
        EXPECT_LT(mapped_pages(), before + 5 * block_pages);
    }
    EXPECT_LT(mapped_pages(), before + block_pages);
    {
        ce::PixelReserve stopped(screen, 3);
        EXPECT_GE(mapped_pages(), before + 3 * block_pages);
        stopped.stop();
        EXPECT_LT(mapped_pages(), before + block_pages);
        stopped.make();
    }
}

} // namespace
