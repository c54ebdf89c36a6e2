// An unnamed event of this process, clear at first. A manual-reset event stays set and lets every
// wait through; an auto-reset event lets one wait through and clears again.
#pragma once

#include "ce/kernel/win_types.h"

class Event {
public:
    explicit Event(bool manual_reset);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Blocks until the event is set, however long it takes.
    void wait();
    void set();

private:
    HANDLE handle_;
};
