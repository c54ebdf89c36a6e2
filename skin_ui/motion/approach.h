// Stepping a value toward a target, for the spring and height animations of scrolling views.
#pragma once

// Moves value toward target by step; when it reaches or passes the target it is set to it and the
// answer is true.
inline bool approach(double& value, double target, double step) {
    if (value < target) {
        value += step;
        if (value >= target) {
            value = target;
            return true;
        }
        return false;
    }
    value -= step;
    if (value <= target) {
        value = target;
        return true;
    }
    return false;
}
