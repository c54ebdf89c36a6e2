// Measures elapsed time in seconds on the millisecond tick count, for timing lines in the log.
#pragma once

class Stopwatch {
public:
    // Starts at once.
    Stopwatch();

    void start();
    // Starts again; returns the tick count it started at.
    double restart();
    double elapsed() const;
    // The seconds since the start, and starts again.
    double elapsed_restart();

private:
    // The tick count at the last start.
    double start_ = 0.0;
};
