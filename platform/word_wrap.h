// Breaking a text into lines that fit a width.
#pragma once

#include <span>
#include <string_view>
#include <vector>

// One line of wrapped text, in UTF-16 units of the text.
struct TextSpan {
    int start = 0;
    int length = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Lines of text no wider than max_width where the text allows it. widths[k] is the width of the
// first k + 1 units (one entry for each unit); first_line_offset is the width already used on the
// first line. Lines break at blanks, control units and zero-width spaces (the blank belongs to
// neither line) and at every line feed; a word wider than a line breaks where it overflows. A
// first line that cannot take the first word is empty. An empty text gives one span {0, 0}.
std::vector<TextSpan> word_wrap(std::u16string_view text, int max_width,
                                std::span<const int> widths, int first_line_offset);
