// What the application's form stack asks of a form: input, the time step, drawing and whether it
// must be drawn again. The skin's forms (root elements of the node tree) answer these through
// their nodes.
#pragma once

#include "platform/point.h"
#include "skin_ui/app/input_events.h"

#include <string>

class SurfaceView;

class StackForm {
public:
    virtual ~StackForm() = default;

    virtual void pointer_move(const PointerEvent& event) = 0;
    // True when taken.
    virtual bool pointer_button(const PointerEvent& event) = 0;
    virtual bool key(const KeyEvent& event) = 0;
    // One character of typed text.
    virtual bool char_input(const std::u16string& text) = 0;
    // Advances the form by dt seconds.
    virtual void tick(double dt) = 0;
    // Draws the form with its top left at offset.
    virtual void paint(const SurfaceView& target, Point offset) = 0;
    // Something of the form must be drawn or laid out again.
    virtual bool needs_redraw() const = 0;
};
