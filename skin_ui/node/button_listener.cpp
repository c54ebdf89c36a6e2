#include "skin_ui/node/button_listener.h"

bool ButtonListener::on_press(Node& /*button*/, const ButtonPress& /*press*/) {
    return false;
}

void ButtonListener::on_drag(Node& /*button*/, ButtonDrag& /*drag*/) {}
