#include "ce/kernel/pixel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

} // namespace
