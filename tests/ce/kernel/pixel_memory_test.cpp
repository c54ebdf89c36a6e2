#include "ce/kernel/pixel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

TEST(PixelMemory, HeapAndMappedBlocksComeZeroedAndWritableToTheirEnd) {
    for (const std::size_t bytes :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, (std::size_t{128} << 10) - 1,
          std::size_t{128} << 10, std::size_t{480} * 640 * 2 + 3}) {
        ce::PixelMemory memory = ce::allocate_pixel_memory(bytes);
        ASSERT_TRUE(memory) << bytes;
        const std::size_t usable = std::max<std::size_t>(bytes, 1);
        EXPECT_TRUE(std::all_of(memory.get(), memory.get() + usable, [](std::uint8_t byte) {
            return byte == 0;
        })) << bytes;
        memory[0] = 1;
        memory[usable - 1] = 2;
    }
}

} // namespace
