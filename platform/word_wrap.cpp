/*
 * Breaks text into lines to fit max_width. widths holds running totals, one for each unit, so the
 * width of a stretch is the difference of two entries. Words are taken in turn, and the last span
 * in lines is the open one, whose length is set when the next line begins. Only the first line is
 * shifted by first_line_offset.
 */
#include "platform/word_wrap.h"

#include <algorithm>

namespace {

constexpr char16_t line_feed = 0x000A;
constexpr char16_t zero_width_space = 0x200B;

// Control characters and the blank (32) count; a no-break space (0xA0) does not.
bool is_break_candidate(char16_t unit) {
    return unit < 33 || unit == zero_width_space;
}

} // namespace

std::vector<TextSpan> word_wrap(std::u16string_view text, int max_width,
                                std::span<const int> widths, int first_line_offset) {
    const auto length = static_cast<int>(text.size());
    // Word i runs from candidate i (the unit before the first word is -1) up to candidate i + 1.
    std::vector<int> candidates{-1};
    for (int k = 0; k < length; ++k) {
        if (is_break_candidate(text[k])) {
            candidates.push_back(k);
        }
    }
    candidates.push_back(length);

    std::vector<TextSpan> lines{{0, 0}};
    auto begin_line = [&lines](int end, int next_start) {
        lines.back().length = end - lines.back().start;
        lines.push_back({next_start, 0});
    };
    // Width of the units from start up to and including j.
    auto width_from = [&widths](int start, int j) {
        // With widths 5, 10, 12 the units 1 to 2 take 12 - 5 = 7.
        return widths[j] - (start > 0 ? widths[start - 1] : 0);
    };

    for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
        // The loop includes the candidate in front of the word, so that a line feed is seen; max
        // turns the initial -1 into 0.
        const int word_first = std::max(candidates[i], 0);
        const int word_end = candidates[i + 1];
        for (int j = word_first; j < word_end; ++j) {
            const int start = lines.back().start;
            const int offset = lines.size() == 1 ? first_line_offset : 0;
            if (text[j] == line_feed) {
                begin_line(j, j + 1);
                continue;
            }
            if (offset + width_from(start, j) <= max_width) {
                continue;
            }
            // The word without the candidate unit in front of it.
            const int word_width = widths[word_end - 1] - (i > 0 ? widths[candidates[i]] : 0);
            // The word fits on a line of its own, so the break replaces the candidate. In "ab cd"
            // with units 10 wide and max_width 30, c reaches 40, and the lines become "ab" and
            // "cd".
            if (word_width <= max_width) {
                const int end = std::max(candidates[i], start);
                // A break at the line's own start would only add an empty line, except behind an
                // offset, where the next line has more room.
                if (end > start || offset != 0) {
                    begin_line(end, candidates[i] + 1);
                }
            } else if (j > start || offset != 0) {
                // A word too wide for a whole line is cut before unit j. Without an offset a line
                // keeps at least one unit, however wide.
                begin_line(j, j);
            }
        }
    }
    if (lines.back().start != length) {
        lines.back().length = length - lines.back().start;
    }
    return lines;
}
