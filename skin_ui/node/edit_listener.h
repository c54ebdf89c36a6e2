// Told when the text of an edit node changed, typed into its native control or set by the
// program. A form that wants to hear of it sets itself as the node's listener after binding it.
#pragma once

#include "skin_ui/node/node_listener.h"

class EditNode;

class EditListener : public virtual NodeListener {
public:
    // Called after the node's text changed; the answer is passed back to whoever told this
    // listener.
    virtual bool on_text_changed(EditNode& node) = 0;
};
