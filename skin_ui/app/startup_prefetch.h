// What an Application's start will need, made on a second thread while the program does its
// first steps (opening the registry, finding a running instance): the system font, whose making
// reads the font lookup's record, checks the font configuration the record was made from and
// starts the font library, which the Application's own font and the skin's fonts then find done
// (a font asked for while the second thread is still at it waits for it); and the pages of the
// start's three screen-sized pictures (the screen's capture for the first fade, the back surface
// and the window's paint surface), mapped here and made there once the start has opened the
// registry. On a loaded machine the second thread's page faults hold up the first thread's file
// work now and then; the registry's opening, the longest of it, is spared that. A picture that is
// not ready when it is needed the start makes itself.
#pragma once

#include "ce/kernel/pixel_memory.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class StartupPrefetch {
public:
    StartupPrefetch();
    // Waits for the block being made; pictures not taken by then are freed.
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch&) = delete;
    StartupPrefetch& operator=(const StartupPrefetch&) = delete;

    // Lets the second thread go on from the font to the pictures' pages.
    void make_pictures();

private:
    ce::PixelReserve pictures_;
    std::mutex mutex_;
    std::condition_variable told_;
    bool pictures_wanted_ = false;
    bool ending_ = false;
    std::thread maker_;
};
