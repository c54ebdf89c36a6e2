// What a node asks for on one axis: the size it would like and the least it can live with.
#pragma once

struct SizePair {
    int preferred = -1; // -1: not measured since the last change
    int minimum = -1;

    bool stale() const { return preferred == -1; }
    friend bool operator==(const SizePair&, const SizePair&) = default;
};
