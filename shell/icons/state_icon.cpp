/*
 * Has an icon read its device state again whenever the model reports a change.
 */
#include "shell/icons/state_icon.h"

#include "model/model_event.h"

void StateIcon::set_edit_mode(bool on) {
    if (Node* shown = badge()) {
        shown->set_visible(on);
    }
}

void StateIcon::on_event(const ModelEvent& event) {
    if (event.has(ModelFlag::state_changed)) {
        refresh();
    }
}
