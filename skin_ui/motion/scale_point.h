// Scaling points by a factor, truncated toward zero as the drawing code and the icons expect.
#pragma once

#include "platform/point.h"

inline Point scale_point(Point point, double factor) {
    return {static_cast<int>(point.x * factor), static_cast<int>(point.y * factor)};
}
