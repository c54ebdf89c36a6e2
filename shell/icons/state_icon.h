// The base of the icons that show live device state. Such an icon joins the model's bus when it
// is made, before its template loads, and leaves it when it goes (also when its construction
// fails part-way); of the bus's events it answers only state_changed, by reading its state again.
#pragma once

#include "model/model_listener.h"
#include "shell/icons/applet_icon.h"

struct ModelEvent;

class StateIcon : public AppletIcon, public ModelListener {
public:
    // Shows or hides the "delete" badge that every state icon has.
    void set_edit_mode(bool on) override;
    // state_changed: refresh; every other flag is ignored.
    void on_event(const ModelEvent& event) final;

protected:
    StateIcon() = default;

    // Reads the device state again and shows it, as the class's start did; captions stay.
    virtual void refresh() = 0;
};
