// A position or size on the screen, in pixels.
#pragma once

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};
