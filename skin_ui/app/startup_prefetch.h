// What an Application's start will need, made on a second thread while the program does its
// first steps (opening the registry, finding a running instance): the pages of its three
// screen-sized pictures (the screen's capture for the first fade, its back surface and its
// window's paint surface) and the system font that its first device context selects. The start
// takes them as they come and makes whatever is not ready yet itself.
#pragma once

#include "ce/kernel/pixel_memory.h"

#include <thread>

class StartupPrefetch {
public:
    StartupPrefetch();
    // Waits for the block being made; pictures not taken by then are freed.
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch&) = delete;
    StartupPrefetch& operator=(const StartupPrefetch&) = delete;

private:
    ce::PixelReserve pictures_;
    std::thread maker_;
};
