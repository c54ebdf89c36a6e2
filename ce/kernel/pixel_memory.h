// Memory for the pixels of bitmaps and surfaces, starting on a cache line. Small blocks come from
// the heap; large ones are mapped whole with all their pages made at once, so that drawing into a
// fresh picture does not stop at the first touch of every page (a screen-sized surface has about
// 150). The large block freed last is kept and handed, cleared, to the next request of its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ce {

struct PixelMemoryRelease {
    // The length of the mapping; 0 for a heap block.
    std::size_t mapped = 0;
    void operator()(std::uint8_t* bytes) const;
};

using PixelMemory = std::unique_ptr<std::uint8_t[], PixelMemoryRelease>;

// Zeroed memory of the size (at least one byte); null when memory runs out.
PixelMemory allocate_pixel_memory(std::size_t bytes);

// Large blocks of one size made ahead, for a program that knows it will soon ask for several (a
// shell's start asks for three pictures of the screen's size): they are mapped at once, and make()
// makes their pages on the thread that runs it while the program goes on. A request of that size
// takes a block that is made; one that finds none makes its own, and the reserve gives up a block
// not begun yet. A made block that nobody takes waits for the next request of its size. One
// reserve is in force at a time: a second one reserves nothing.
class PixelReserve {
public:
    PixelReserve(std::size_t bytes, int count);
    // Frees the blocks nobody took. make() must have returned.
    ~PixelReserve();
    PixelReserve(const PixelReserve&) = delete;
    PixelReserve& operator=(const PixelReserve&) = delete;

    // Makes the pages of the blocks one at a time, until every block is begun.
    void make();
    // Gives up the blocks not begun: make() returns once the block it is making is done.
    void stop();

private:
    std::size_t bytes_;
    bool in_force_ = false;
};

} // namespace ce
