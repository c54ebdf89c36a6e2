// What an Application's start will need, made on a second thread while the program does its
// first steps (opening the registry, finding a running instance): the system font. Making it
// reads the font lookup's record, checks the font configuration the record was made from and
// starts the font library, which the Application's own font and the skin's fonts then find done;
// a font asked for while the second thread is still at it waits for it.
//
// Only the font is made ahead. Making the pages of the start's screen-sized pictures on the second
// thread as well saved as much again on an idle machine, but on a loaded one it held up the
// start's own file and memory work by milliseconds at a time.
#pragma once

#include <thread>

class StartupPrefetch {
public:
    StartupPrefetch();
    // Waits for the font.
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch&) = delete;
    StartupPrefetch& operator=(const StartupPrefetch&) = delete;

private:
    std::thread maker_;
};
