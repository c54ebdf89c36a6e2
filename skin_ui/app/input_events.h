// The input records that the window hands to the forms and their nodes.
#pragma once

#include "skin_ui/app/key_code.h"

#include <cstdint>

struct KeyEvent {
    KeyCode code = KeyCode::None;
    bool down = false;        // pressed rather than released
    bool first_press = false; // not an auto-repeat
};

// A move carries x, y and time only.
struct PointerEvent {
    std::int32_t x = 0; // client pixels
    std::int32_t y = 0;
    std::uint32_t time = 0; // milliseconds: the time stamp of the message being dispatched
    std::int32_t reserved = 0;
    bool pressed = false;
    bool no_position = false; // the pen was released where nobody knows
};
