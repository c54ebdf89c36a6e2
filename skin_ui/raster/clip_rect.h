// A clip rectangle in destination pixels; right and bottom are exclusive.
#pragma once

struct ClipRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};
