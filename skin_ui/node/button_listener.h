// Told by the buttons of the skin (a button node, a multinode) when they are pressed, dragged
// and clicked. The owner of a form is usually the listener of its buttons and of their geometry.
#pragma once

#include "skin_ui/node/node_listener.h"

// The pressed state changed; cancelled when the press ended without a click. A multinode tells
// its state changes with this record too, x and y 0, by_user set when the user's hand stepped it.
struct ButtonPress {
    int x = 0;
    int y = 0;
    bool cancelled = false;
    bool by_user = false;
};

// A release that counts as a click.
struct ButtonClick {
    int x = 0;
    int y = 0;
    bool clicked = true;
};

// A pen press or move while pressed; the listener may leave in rest the part of (dx, dy) it did
// not use, and the button keeps it for the next move.
struct ButtonDrag {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int rest_x = 0;
    int rest_y = 0;
};

class ButtonListener : public virtual NodeListener {
public:
    // True when the click was handled.
    virtual bool on_click(Node& button, const ButtonClick& click) = 0;
    virtual bool on_press(Node& button, const ButtonPress& press);
    virtual void on_drag(Node& button, ButtonDrag& drag);
};
