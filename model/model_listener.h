// A receiver of the model's events. It joins the bus of the one SystemModel when it is made and
// leaves it when it goes, so a listener lives only while the model does (one made while there is
// no model hears nothing). Forms and icons mix it in beside their other bases.
#pragma once

struct ModelEvent;

class ModelListener {
public:
    ModelListener();
    virtual ~ModelListener();
    ModelListener(const ModelListener&) = delete;
    ModelListener& operator=(const ModelListener&) = delete;

    // One event of the bus; the default does nothing.
    virtual void on_event(const ModelEvent& event);
};
