// What every row of a stretch shares: the same position, step and length, so the same source
// columns. The AVX2 stepped loop picks each round's pixels out of two windows of eight by a byte
// shuffle whose control depends on those alone; a plan works the windows and controls out once
// and every row of the stretch reuses them, instead of each row working them out anew.
//
// The rounds depend on where a row's first aligned vector lies, so a plan keeps one set per
// destination alignment it has met, each made the first time a row needs it. A plan serves one
// stretch on one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SteppedRowPlan {
public:
    // Sixteen destination pixels: the first eight from the source pixels from windows[0] on, the
    // other eight from those from windows[1] on, byte k of the vector being byte picks[k] of its
    // half's window.
    struct Round {
        alignas(32) std::uint8_t picks[32];
        std::int32_t windows[2];
    };

    // The rounds of rows whose first `head` pixels lie before their first aligned vector: the
    // whole rounds from there on, and those over the row's first and last sixteen pixels, of
    // which only the `head` before the whole rounds and the `tail` after them are kept.
    struct Rounds {
        std::ptrdiff_t head = 0;
        std::vector<Round> rounds;
        std::ptrdiff_t tail = 0;
        Round first;
        Round last;
    };

    // Rows of `count` pixels from source_row[position >> 10], position advancing by step after
    // each pixel (22.10 fixed point). count > 0.
    SteppedRowPlan(std::int32_t position, std::int32_t step, std::ptrdiff_t count);

    std::int32_t position() const { return position_; }
    std::int32_t step() const { return step_; }
    std::ptrdiff_t count() const { return count_; }
    // The first and last source pixels a row reads, however the step runs.
    std::int64_t lowest() const { return lowest_; }
    std::int64_t highest() const { return highest_; }

    // Whether rows take vector rounds at all: steps of 0 to one source pixel from a position of
    // 0 or more, rows of 32 pixels or more reading at least eight source pixels' reach.
    bool has_rounds() const { return has_rounds_; }

    // The rounds for rows whose first aligned vector of sixteen pixels lies `head` pixels on
    // (0 to 15). Only when has_rounds().
    const Rounds& rounds_for(std::ptrdiff_t head) {
        std::unique_ptr<Rounds>& rounds = by_head_[static_cast<std::size_t>(head)];
        if (!rounds) {
            rounds = std::make_unique<Rounds>(make_rounds(head));
        }
        return *rounds;
    }

private:
    Rounds make_rounds(std::ptrdiff_t head) const;
    Round make_round(std::ptrdiff_t first) const;

    std::int32_t position_;
    std::int32_t step_;
    std::ptrdiff_t count_;
    std::int64_t lowest_;
    std::int64_t highest_;
    bool has_rounds_;
    std::array<std::unique_ptr<Rounds>, 16> by_head_;
};
