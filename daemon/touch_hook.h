// The gesture hook: a journal hook on the device's pen input that recognises two strokes and
// reports them on the lock queue. An arc (rising to a top point and coming down again, wider than
// a third of the screen) sends MESSAGE_RUNTOUCH; a close stroke (down-left, up-left, up-right,
// down-right) sends MESSAGE_TOUCHCLOSE. Every event is passed on unchanged.
//
// The hook procedure is a plain function called on the journal's thread, so its state is
// process-wide; a TouchHook object only installs the hook and removes it again.
#pragma once

#include "ce/kernel/win_types.h"

class TouchHook {
public:
    TouchHook();
    ~TouchHook();
    TouchHook(const TouchHook&) = delete;
    TouchHook& operator=(const TouchHook&) = delete;

    // The hook procedure: `record` points to the EVENTMSG; returns the next hook's answer.
    static LRESULT hook_proc(int code, WPARAM wparam, LPARAM record);
    // The arc test on the stroke just ended. It moves the stroke's start, end and top point into
    // the top point's frame (y upward) and leaves them so.
    static bool is_arc_gesture();
};
